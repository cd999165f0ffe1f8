#include "sdk/extensions/CallbackExtensions.h"

namespace TovarnSDKSlim::ExtensionMethods {

void AddListener(lapline::Button* i_Button, const lapline::Listener<>& i_Action) {
    if (i_Button && i_Button->alive() && i_Action)
        i_Button->onClick.addListener(i_Action);
}

void RemoveListener(lapline::Button* i_Button, const lapline::Listener<>& i_Action) {
    if (i_Button && i_Button->alive() && i_Action)
        i_Button->onClick.removeListener(i_Action);
}

}  // namespace TovarnSDKSlim::ExtensionMethods
