#pragma once

#include <memory>
#include <string>

#include "engine/files/SettingsAsset.h"

namespace QuillPromo {

// The package's settings asset, "Quill_Settings" among the built-in resources. Addresses the
// asset does not give are the maker's web server base address (a setting) followed by the
// fixed folder and file names.
class Quill_Settings_Data : public lapline::SettingsAsset {
public:
    static constexpr char kResourceName[] = "Quill_Settings";

    std::string gameName;  // this game's name, exactly as in the apps list
    std::string urlRemoteSettings;
    std::string urlCreativesGroups;
    std::string urlllApps;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("gameName", self.gameName);
        visit("urlRemoteSettings", self.urlRemoteSettings);
        visit("urlCreativesGroups", self.urlCreativesGroups);
        visit("urlllApps", self.urlllApps);
    }

    void read(const nlohmann::json& data) override;

    // The asset from the built-in resources, loaded on first use; nothing when it is missing
    // or broken.
    static std::shared_ptr<Quill_Settings_Data> Load();
};

}  // namespace QuillPromo
