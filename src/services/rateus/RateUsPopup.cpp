#include "services/rateus/RateUsPopup.h"

#include "engine/core/Log.h"
#include "engine/device/StoreLink.h"
#include "engine/prefs/Prefs.h"

namespace lapline::services {

bool RateUsPopup::isDue() {
    return prefs::getInt(kRatePopUp, 10) == 10 && prefs::getInt(kNUMOFLEVELPLAYED, 0) != -1;
}

bool RateUsPopup::ShowIfDue() {
    if (!isDue() || !window)
        return false;
    window->setActive(true);
    return true;
}

bool RateUsPopup::showing() const {
    return window && window->activeInHierarchy();
}

void RateUsPopup::Rate() {
    prefs::setInt(kRatePopUp, 1);
    prefs::save();
    const std::string url = prefs::getString(kRateURL, "");
    if (url.empty())
        log::warning("RateUsPopup: no RateURL stored yet; nothing to open");
    else
        device::openStoreLink(url, "RateUsPopup");
    close("Rate");
}

void RateUsPopup::Never() {
    prefs::setInt(kNUMOFLEVELPLAYED, -1);
    prefs::save();
    close("Never");
}

void RateUsPopup::Later() {
    close("Later");
}

void RateUsPopup::close(const std::string& answer) {
    if (window)
        window->setActive(false);
    onAnswered.invoke(answer);
}

}  // namespace lapline::services
