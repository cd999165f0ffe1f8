#include "crosspromo/SetNativeAd.h"

#include <algorithm>
#include <memory>

#include "ads/AdsManager.h"
#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "crosspromo/GameId.h"
#include "engine/core/World.h"
#include "engine/device/StoreLink.h"
#include "services/analytics/AnalyticsClients.h"

namespace TovarnSDKSlim {

using namespace lapline;

namespace {

std::string eventAction(const Ref<TextLabel>& label) {
    std::string action = label ? label->text() : std::string();
    std::replace(action.begin(), action.end(), ' ', '_');
    return action;
}

void logNativeEvent(const Ref<TextLabel>& label, const char* what) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogEvent("Native", eventAction(label), what, 0, {});
}

}  // namespace

void SetNativeAd::onEnable() {
    screenName = world().activeSceneIndex() == 1 ? "Main Menu" : "Game Play";
    if (AdsManager::instance)
        quill_Ads = QuillPromo::Quill_Ads::Instance();
    if (adHolder)
        adHolder->sceneObject().setActive(false);
    if (quill_Ads)
        startTask(IsAdAvailable());
}

Task SetNativeAd::IsAdAvailable() {
    for (;;) {
        if (!sceneObject().activeInHierarchy())
            co_return;
        QuillPromo::Quill_Settings* settings =
            quill_Ads ? quill_Ads->Quill_Settings_instance.get() : nullptr;
        if (auto ad = settings ? settings->GetIconGameAd() : std::nullopt) {
            if (productIcon) {
                auto sprite = std::make_shared<Sprite>();
                sprite->texture = ad->texture;
                sprite->rect = {0, 0, static_cast<float>(ad->texture ? ad->texture->width : 0),
                                static_cast<float>(ad->texture ? ad->texture->height : 0)};
                sprite->pivot = {0.5f, 0.5f};
                sprite->pixelsPerUnit = 100;
                sprite->name = ad->label;
                productIcon->sprite = std::move(sprite);
            }
            if (productName)
                productName->setText(ad->label);
            productLink = ad->appURL;
            if (adHolder)
                adHolder->sceneObject().setActive(true);
            logNativeEvent(productName, "Show");
            services::appsFlyer().recordCrossPromoteImpression(
                GameId::ID(productLink), "Native",
                {{"af_sub1", screenName}, {"custom_param", "val2"}});
            co_return;
        }
        co_await waitEndOfFrame();
    }
}

void SetNativeAd::OpenLink() {
    // The link arrives on a later frame; a panel gone by then still has its click answered.
    services::appsFlyer().attributeAndOpenStore(
        GameId::ID(productLink), "Native", {{"af_sub1", screenName}, {"custom_para", "Native"}},
        [panel = Ref<SetNativeAd>(this)](const std::string& link) {
            if (panel)
                panel->onOpenStoreLinkGenerated(link);
            else
                device::openStoreLink(link, "SetNativeAd");
        });
    if (sceneObject().activeInHierarchy())
        startTask(IsAdAvailable());
    logNativeEvent(productName, "Click");
}

void SetNativeAd::onOpenStoreLinkGenerated(const std::string& link) {
    device::openStoreLink(link, "SetNativeAd");
}

}  // namespace TovarnSDKSlim
