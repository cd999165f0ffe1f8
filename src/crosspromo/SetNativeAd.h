#pragma once

#include <string>

#include "crosspromo/Quill_Ads.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace TovarnSDKSlim {

// A native-style ad panel: takes one cached icon ad of the maker's other apps when enabled,
// shows its creative and name, reports the impression, and on a click reports it and opens
// the app's store page through the attribution service. It takes part only while the ads
// facade exists.
class SetNativeAd : public lapline::Component {
public:
    std::string screenName;  // "Main Menu" or "Game Play", set when enabled
    lapline::Ref<QuillPromo::Quill_Ads> quill_Ads;
    lapline::Ref<lapline::Transform> adHolder;  // the visible ad; hidden until one is filled in
    lapline::Ref<lapline::Image> productIcon;
    lapline::Ref<lapline::TextLabel> productName;
    std::string productLink;

    // Fills the panel with the oldest cached icon ad, waiting frame by frame for one.
    lapline::Task IsAdAvailable();
    // The panel's click.
    void OpenLink();
    // The attribution service's generated store link.
    void onOpenStoreLinkGenerated(const std::string& link);

protected:
    void onEnable() override;
};

}  // namespace TovarnSDKSlim
