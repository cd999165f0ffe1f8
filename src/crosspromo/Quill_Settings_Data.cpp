#include "crosspromo/Quill_Settings_Data.h"

#include "engine/json/JsonRecord.h"
#include "services/promo/PromoSettings.h"

namespace QuillPromo {

void Quill_Settings_Data::read(const nlohmann::json& data) {
    lapline::json_record::read(data, *this);
    // The base address is asked for only when an address is missing: with the "local"
    // setting that starts the local server.
    if (!urlRemoteSettings.empty() && !urlCreativesGroups.empty() && !urlllApps.empty())
        return;
    const std::string base = lapline::services::makerServerBaseUrl();
    if (urlRemoteSettings.empty())
        urlRemoteSettings = base + "/wp-content/appsremotesettings/";
    if (urlCreativesGroups.empty())
        urlCreativesGroups = base + "/wp-content/creatives/";
    if (urlllApps.empty())
        urlllApps = base + "/wp-content/AppsList.txt";
}

std::shared_ptr<Quill_Settings_Data> Quill_Settings_Data::Load() {
    return lapline::settingsAssets::load<Quill_Settings_Data>(kResourceName);
}

}  // namespace QuillPromo
