#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace lapline {

// The development screenshot tool on a camera's object: saves what that camera sees at six
// times the screen's size as a PNG in the application data folder, after the frame in which
// it was asked for by the key "k", by TakeHiResShot() or by setting takescreenshot. On a
// touch screen, a fourth finger coming down while three are held asks for one too.
//
// The picture is the camera's view of the scene, without the screen's UI. A capture that
// cannot be made or written logs one error line; the game goes on and no partial file is
// left under the screenshot's name.
class screenshots_ : public Component {
public:
    screenshots_();

    std::int32_t resWidth;
    std::int32_t resHeight;
    bool takescreenshot = false;
    bool takeHiResShot = false;

    // "{data folder}/screen_{width}x{height}_{yyyy-MM-dd_HH-mm-ss}.png", local time now.
    static std::string ScreenShotName(std::int32_t width, std::int32_t height);
    void TakeHiResShot();

protected:
    void onAfterFrame() override;

private:
    bool fourFingerTap() const;
};

}  // namespace lapline
