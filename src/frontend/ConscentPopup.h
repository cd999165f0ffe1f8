#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace lapline {

class Splash;

// The consent popup and the gate of the start-up: nothing that talks to a service starts
// before "ConsentPopUp" is above 0. The splash and the cross-promotion manager's object
// wait, disabled and inactive in the scene, until this opens them.
class ConscentPopup : public Component {
public:
    static constexpr float kAcceptButtonDelay = 1.0f;

    Ref<Splash> splash;
    Ref<SceneObject> quillManager;
    Ref<SceneObject> acceptButton;

    void InitPopup();
    void EnableAcceptButton();
    // The accept button: consent on record (not saved), then on with the start-up.
    void ConscentAccept();
    // The privacy-policy link.
    void PrivacyPolicy();

    static bool consentOnRecord();

protected:
    void onEnable() override { InitPopup(); }
};

}  // namespace lapline
