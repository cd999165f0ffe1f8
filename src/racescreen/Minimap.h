#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BeforeDraw.h"
#include "engine/ui/RectTransform.h"
#include "looks/HudSprites.h"

namespace lapline {

class World;
struct LevelData;

// The track from above in a corner of the race screen, every car of the race a dot on it in
// its body's colour, the player's larger and gold, drawn over the others. The dots move before
// each frame drawn.
class Minimap : public BeforeDraw {
public:
    hud_sprites::MapFit fit;
    Ref<SceneObject> track;  // the track's picture; the dots lie on it
    std::vector<std::pair<Ref<SceneObject>, Ref<RectTransform>>> dots;  // car, its dot

    void beforeDraw() override;
};

// The minimap on `map` (a square laid out on the race canvas) for the level's track and the
// cars that race; its pictures are made only in a world that draws.
Minimap& buildMinimap(World& w, SceneObject& map, const LevelData& level,
                      const std::vector<Ref<SceneObject>>& cars);

}  // namespace lapline
