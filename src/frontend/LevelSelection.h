#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace lapline {

// A level button: open once the level before it was finished (or when `_Lock` is set), and
// a click loads its level. It starts in its locked look: padlock shown, number hidden, the
// button not interactable.
class LevelSelection : public Component {
public:
    bool _Lock = false;  // true opens the button whatever the progress
    Ref<Image> lockImage;
    Ref<TextLabel> levelText;
    std::int32_t levelNumber = 1;

    // Loads the scene levelNumber build indices after the active one (1 + n from the menu).
    void LevelChange();

protected:
    void onFirstFrame() override;
};

}  // namespace lapline
