#include "racescreen/Minimap.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "gamedata/CarIdentity.h"
#include "gamedata/LevelData.h"

namespace lapline {

namespace {

constexpr float kDot = 18, kPlayerDot = 28;  // reference units
constexpr Color kPlayer{1.0f, 0.84f, 0.25f, 1};

// The middle of the road where its mesh is a strip (pairs across the road), else the path.
std::vector<Vec3> centreLine(const LevelData& level) {
    if (!level.ground.empty()) {
        const auto& v = level.ground.front().vertices;
        if (v.size() >= 6 && v.size() % 2 == 0) {
            std::vector<Vec3> line;
            for (size_t k = 0; k + 1 < v.size(); k += 2)
                line.push_back((v[k] + v[k + 1]) * 0.5f);
            return line;
        }
    }
    return level.waypoints;
}

}  // namespace

void Minimap::beforeDraw() {
    const auto* rt = track ? track->getComponent<RectTransform>() : nullptr;
    if (!rt)
        return;
    const Vec2 size = rt->sizeDelta;
    for (const auto& [car, dot] : dots) {
        if (!car || !dot)
            continue;
        const Vec2 at = fit.toMap(car->transform().position());
        dot->anchoredPosition = {at.x * size.x, at.y * size.y};
    }
}

Minimap& buildMinimap(World& w, SceneObject& map, const LevelData& level,
                      const std::vector<Ref<SceneObject>>& cars) {
    auto& minimap = map.addComponent<Minimap>();
    const std::vector<Vec3> line = centreLine(level);
    minimap.fit = hud_sprites::fitMap(line, 0.06f);
    // The picture as wide and high as the track, in the middle of the map's square.
    const Vec2 box = map.getComponent<RectTransform>()
                         ? map.getComponent<RectTransform>()->sizeDelta
                         : Vec2{200, 200};
    const float aspect = minimap.fit.width / minimap.fit.height;
    const Vec2 size =
        aspect < box.x / box.y ? Vec2{box.y * aspect, box.y} : Vec2{box.x, box.x / aspect};
    SceneObject& track = w.createObject("Track", map.transform());
    placeAt(track, {0.5f, 0.5f}, {0, 0}, size);
    minimap.track = &track;
    // Pictures are drawn in code, which takes a while: only for a world that draws.
    const bool draws = w.system<RenderSystem>() != nullptr;
    auto& picture = track.addComponent<Image>();
    if (draws)
        picture.sprite =
            hud_sprites::trackMap(line, minimap.fit, level.finishLine.center, level.finishLine.yaw);
    // The player's dot last, so it is drawn over the others.
    std::vector<Ref<SceneObject>> order;
    for (const bool player : {false, true}) {
        for (const auto& car : cars)
            if (car && car->compareTag("Player") == player)
                order.push_back(car);
    }
    for (const auto& car : order) {
        const bool player = car->compareTag("Player");
        SceneObject& dot = w.createObject(player ? "PlayerDot" : "Dot", track.transform());
        RectTransform& rt = placeAt(dot, {0, 0}, {0, 0}, Vec2{1, 1} * (player ? kPlayerDot : kDot));
        rt.pivot = {0.5f, 0.5f};  // on the car
        auto& image = dot.addComponent<Image>();
        if (draws)
            image.sprite = hud_sprites::dot();
        const auto* identity = car->getComponent<CarIdentity>();
        image.color = player ? kPlayer : identity ? identity->look.bodyColor : Color::white();
        minimap.dots.emplace_back(car, &rt);
    }
    return minimap;
}

}  // namespace lapline
