#include "frontend/ConscentPopup.h"

#include "engine/device/Device.h"
#include "frontend/Constant.h"
#include "frontend/Splash.h"
#include "frontend/StoredSettings.h"

namespace lapline {

bool ConscentPopup::consentOnRecord() {
    return stored::read(stored::ConsentPopUp) > 0;
}

void ConscentPopup::InitPopup() {
    const Ref<ConscentPopup> self(this);
    invokeLater("EnableAcceptButton", kAcceptButtonDelay, [self] {
        if (self)
            self->EnableAcceptButton();
    });
    if (!consentOnRecord())
        return;
    if (splash)
        splash->setEnabled(true);
    if (quillManager)
        quillManager->setActive(true);
    sceneObject().setActive(false);
}

void ConscentPopup::EnableAcceptButton() {
    if (acceptButton)
        acceptButton->setActive(true);
}

void ConscentPopup::ConscentAccept() {
    stored::write(stored::ConsentPopUp, 1);
    InitPopup();
}

void ConscentPopup::PrivacyPolicy() {
    device::openUrl(Constant::PP());
}

}  // namespace lapline
