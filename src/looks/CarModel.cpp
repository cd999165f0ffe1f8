#include "looks/CarModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/CarController.h"

namespace lapline {

namespace {

constexpr Color kTyre{0.09f, 0.09f, 0.1f, 1};
constexpr Color kTyreSide{0.13f, 0.13f, 0.14f, 1};
constexpr Color kRim{0.78f, 0.79f, 0.82f, 1};
constexpr Color kRimDark{0.3f, 0.31f, 0.34f, 1};
constexpr Color kArch{0.05f, 0.05f, 0.06f, 1};
constexpr Color kHeadlight{1.0f, 0.97f, 0.82f, 1};
constexpr Color kTailLight{0.85f, 0.06f, 0.05f, 1};
constexpr Color kGrille{0.08f, 0.08f, 0.09f, 1};
constexpr Color kBedFloor{0.16f, 0.16f, 0.17f, 1};

// How each style shapes the body and cabin.
struct Style {
    float nose;           // bonnet slope, metres back from the front
    float tail;           // boot slope at the rear
    float frontPanel;     // top of the upright front panel, fraction of the body height
    float windscreen;     // cabin rake at the front, fraction of the cabin length
    float rearWindow;     // cabin rake at the rear
    float clearance;      // body above the ground, fraction of the wheel radius
    bool stripe = false;  // a trim stripe over bonnet and roof
    bool wing = false;
    bool bed = false;
};

Style styleOf(const std::string& name) {
    if (name == "sedan")
        return {0.3f, 0.25f, 0.55f, 0.34f, 0.3f, 0.45f};
    if (name == "coupe")
        return {0.4f, 0.3f, 0.5f, 0.42f, 0.45f, 0.38f, true};
    if (name == "pickup")
        return {0.25f, 0.08f, 0.6f, 0.26f, 0.06f, 0.6f, false, false, true};
    if (name == "van")
        return {0.18f, 0.06f, 0.62f, 0.16f, 0.04f, 0.55f};
    if (name == "racer")
        return {0.8f, 0.2f, 0.32f, 0.45f, 0.38f, 0.3f, true, true};
    return {0.28f, 0.12f, 0.55f, 0.34f, 0.14f, 0.45f};  // hatch
}

std::shared_ptr<Mesh> makeBody(const CarLook& look) {
    const Style st = styleOf(look.style);
    const WheelLayout wl = restingWheels(look);
    const float L = look.length, W = look.width, h = look.bodyHeight, r = look.wheelRadius;
    const float yb = wl.height - r + r * st.clearance;
    const float yt = yb + h;
    const float hz = L / 2, hw = W / 2;
    const Color body = look.bodyColor, glass = look.cabinColor, trim = look.trimColor;
    MeshBuilder b;

    // Lower body: a side profile (z, y) round from the rear bottom, extruded across.
    const std::array<Vec2, 8> profile{{
        {-hz, yb + 0.15f * h},
        {-hz + 0.1f, yb},
        {hz - 0.1f, yb},
        {hz, yb + 0.15f * h},
        {hz, yb + st.frontPanel * h},
        {hz - st.nose, yt},
        {-hz + st.tail, yt},
        {-hz, yt - 0.25f * h},
    }};
    b.prism(profile, hw, hw - 0.04f, body, [&](size_t i) {
        // The bonnet and the roof of the body catch the light; the sills are darker.
        return i == 1 ? shade(body, 0.5f) : i == 5 ? shade(body, 1.06f) : body;
    });

    // Dark arches behind the wheels, just outside the body's sides.
    for (float axle : {wl.frontAxle, wl.rearAxle}) {
        for (float side : {-1.0f, 1.0f}) {
            std::array<Vec3, 9> arch;
            for (size_t k = 0; k < arch.size(); ++k) {
                const float a =
                    3.14159265f * static_cast<float>(k) / static_cast<float>(arch.size() - 1);
                const float rr = r * 1.18f;
                arch[k] = {side * (hw + 0.004f),
                           std::max(yb, wl.height + rr * std::sin(a) * 0.999f),
                           axle + rr * std::cos(a)};
            }
            b.face(std::span<const Vec3>(arch.data(), arch.size()), {side, 0, 0}, kArch);
        }
    }

    // Cabin: a trapezoid in profile on the body's top, narrower than the body, its sides and
    // ends glass in a frame of the body's colour.
    if (look.cabinLength > 0.2f && look.cabinHeight > 0.1f) {
        const float c = look.cabinOffset, cl = look.cabinLength, ch = look.cabinHeight;
        const std::array<Vec2, 4> cabin{{
            {c - cl / 2, yt},
            {c + cl / 2, yt},
            {c + cl / 2 - st.windscreen * cl, yt + ch},
            {c - cl / 2 + st.rearWindow * cl, yt + ch},
        }};
        const float base = hw - 0.1f, roof = hw - 0.22f;
        b.prism(cabin, base, roof, body, [&](size_t i) {
            return i == 2 ? shade(body, 1.08f) : i == 0 ? body : glass;
        });
        // Side windows: the cabin's side inset, standing just proud of it.
        const float inset = 0.07f;
        for (float side : {-1.0f, 1.0f}) {
            std::array<Vec3, 4> window;
            const float y0 = yt + 0.1f * ch, y1 = yt + ch - inset;
            auto atY = [&](float y, float front) {
                const float t = (y - yt) / ch;
                const float z = front > 0 ? c + cl / 2 - st.windscreen * cl * t - inset * 1.4f
                                          : c - cl / 2 + st.rearWindow * cl * t + inset * 1.4f;
                const float x = side * (base + (roof - base) * t + 0.004f);
                return Vec3{x, y, z};
            };
            window = {atY(y0, -1), atY(y0, 1), atY(y1, 1), atY(y1, -1)};
            b.face(std::span<const Vec3>(window.data(), window.size()), {side, 0.1f, 0}, glass);
        }
        if (st.stripe) {
            const float s = W * 0.09f;
            b.face({{-s, yt + ch + 0.005f, c - cl / 2 + st.rearWindow * cl},
                    {s, yt + ch + 0.005f, c - cl / 2 + st.rearWindow * cl},
                    {s, yt + ch + 0.005f, c + cl / 2 - st.windscreen * cl},
                    {-s, yt + ch + 0.005f, c + cl / 2 - st.windscreen * cl}},
                   {0, 1, 0}, trim);
        }
        if (st.bed) {
            // An open load bed behind the cabin: a dark floor within low walls.
            const float front = c - cl / 2 - 0.05f, back = -hz + st.tail + 0.02f;
            if (front - back > 0.3f) {
                b.face({{-hw + 0.12f, yt + 0.004f, back},
                        {hw - 0.12f, yt + 0.004f, back},
                        {hw - 0.12f, yt + 0.004f, front},
                        {-hw + 0.12f, yt + 0.004f, front}},
                       {0, 1, 0}, kBedFloor);
                for (float side : {-1.0f, 1.0f}) {
                    const float x0 = side > 0 ? hw - 0.14f : -hw + 0.04f;
                    b.box({x0, yt, back}, {x0 + 0.1f, yt + 0.28f, front}, body, false);
                }
                b.box({-hw + 0.04f, yt, back - 0.02f}, {hw - 0.04f, yt + 0.28f, back + 0.08f}, body,
                      false);
            }
        }
    }

    if (st.stripe) {
        const float s = W * 0.09f;
        b.face({{-s, yt + 0.004f, -hz + st.tail},
                {s, yt + 0.004f, -hz + st.tail},
                {s, yt + 0.004f, hz - st.nose},
                {-s, yt + 0.004f, hz - st.nose}},
               {0, 1, 0}, trim);
    }

    // Bumpers in trim, lights, a grille.
    const float bumperTop = yb + std::max(0.12f, 0.22f * h);
    b.box({-hw + 0.02f, yb + 0.02f, hz - 0.04f}, {hw - 0.02f, bumperTop, hz + 0.05f}, trim, false);
    b.box({-hw + 0.02f, yb + 0.02f, -hz - 0.05f}, {hw - 0.02f, bumperTop, -hz + 0.04f}, trim,
          false);
    const float lightLow = yb + (st.frontPanel - 0.2f) * h,
                lightHigh = yb + (st.frontPanel - 0.05f) * h;
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * (hw - 0.12f), x1 = side * (hw - 0.42f);
        b.box({std::min(x0, x1), lightLow, hz - 0.01f}, {std::max(x0, x1), lightHigh, hz + 0.02f},
              kHeadlight, false);
        const float tailLow = yt - 0.45f * h, tailHigh = yt - 0.3f * h;
        b.box({std::min(x0, x1), tailLow, -hz - 0.02f}, {std::max(x0, x1), tailHigh, -hz + 0.01f},
              kTailLight, false);
    }
    b.box({-hw + 0.48f, lightLow, hz - 0.01f}, {hw - 0.48f, lightHigh, hz + 0.015f}, kGrille,
          false);

    if (st.wing) {
        const float z0 = -hz + 0.05f, z1 = -hz + 0.45f, y = yt + 0.32f;
        for (float side : {-1.0f, 1.0f})
            b.box({side * (hw - 0.35f) - 0.04f, yt, z0 + 0.15f},
                  {side * (hw - 0.35f) + 0.04f, y, z0 + 0.3f}, kGrille, false);
        b.box({-hw + 0.02f, y, z0}, {hw - 0.02f, y + 0.06f, z1}, trim);
        for (float side : {-1.0f, 1.0f})
            b.box({side > 0 ? hw - 0.06f : -hw + 0.02f, y - 0.12f, z0},
                  {side > 0 ? hw - 0.02f : -hw + 0.06f, y + 0.12f, z1}, body);
    }
    return b.build();
}

// A wheel of radius 1 and width 1 across x, the same from either side: tyre, rim and spokes.
std::shared_ptr<Mesh> makeWheel() {
    MeshBuilder b;
    b.cylinderX(-0.5f, 0.5f, 1.0f, {0, 0}, 14, kTyre, kTyreSide);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.505f;
        constexpr int kSectors = 10;
        for (int k = 0; k < kSectors; ++k) {
            const float a0 = 2 * 3.14159265f * static_cast<float>(k) / kSectors;
            const float a1 = 2 * 3.14159265f * static_cast<float>(k + 1) / kSectors;
            const float rr = 0.64f;
            b.face({{x, 0, 0},
                    {x, rr * std::cos(a0), rr * std::sin(a0)},
                    {x, rr * std::cos(a1), rr * std::sin(a1)}},
                   {side, 0, 0}, k % 2 ? kRimDark : kRim);
        }
    }
    return b.build();
}

// A soft oval of shade, 1 across: dark in the middle, clear at the rim.
std::shared_ptr<Mesh> makeShadow() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kSides = 20;
    mesh->vertices.push_back({0, 0, 0});
    mesh->colors.push_back({0, 0, 0, 0.5f});
    for (int ring = 0; ring < 2; ++ring) {
        const float radius = ring == 0 ? 0.32f : 0.5f;
        const float alpha = ring == 0 ? 0.4f : 0.0f;
        for (int k = 0; k < kSides; ++k) {
            const float a = 2 * 3.14159265f * static_cast<float>(k) / kSides;
            mesh->vertices.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
            mesh->colors.push_back({0, 0, 0, alpha});
        }
    }
    for (std::uint32_t k = 0; k < kSides; ++k) {
        const std::uint32_t n = (k + 1) % kSides;
        // Facing up: seen from above, each triangle winds clockwise.
        mesh->triangles.insert(mesh->triangles.end(), {0, 1 + n, 1 + k});
        mesh->triangles.insert(mesh->triangles.end(), {1 + k, 1 + n, 1 + kSides + n, 1 + k,
                                                       1 + kSides + n, 1 + kSides + k});
    }
    return mesh;
}

template <class Make>
std::shared_ptr<Mesh> shared(std::weak_ptr<Mesh>& slot, Make make) {
    auto mesh = slot.lock();
    if (!mesh) {
        mesh = make();
        slot = mesh;
    }
    return mesh;
}

// Cars of the same look share their body mesh, so the renderer draws them together.
std::shared_ptr<Mesh> bodyFor(const CarLook& look) {
    static std::map<std::string, std::weak_ptr<Mesh>> bodies;
    char key[512];
    const auto& a = look.bodyColor;
    const auto& c = look.cabinColor;
    const auto& t = look.trimColor;
    std::snprintf(key, sizeof key, "%s %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g",
                  look.style.c_str(), look.length, look.width, look.bodyHeight, look.cabinLength,
                  look.cabinHeight, look.cabinOffset, look.wheelRadius, look.wheelWidth, a.r, a.g,
                  a.b, c.r, c.g, c.b, t.r, t.g, t.b);
    std::erase_if(bodies, [](const auto& e) { return e.second.expired(); });
    return shared(bodies[key], [&] { return makeBody(look); });
}

SceneObject& child(World& w, const char* name, Transform& parent) {
    SceneObject& o = w.createObject(name);
    o.transform().setParent(&parent, false);
    return o;
}

}  // namespace

WheelLayout restingWheels(const CarLook& look) {
    // As the car data derives the chassis from the look, with the springs settled a little.
    const float halfTrack = (look.width - look.wheelWidth) / 2 + 0.025f;
    const float frontAxle = look.length / 2 - 0.75f;
    return {halfTrack, frontAxle, -frontAxle, -look.bodyHeight / 2 - 0.12f};
}

SceneObject& buildCarModel(World& w, const CarLook& look, Transform& parent) {
    static std::weak_ptr<Mesh> wheelMesh, shadowMesh;
    SceneObject& model = child(w, "Model", parent);
    auto& visual = model.addComponent<CarVisual>();

    SceneObject& body = child(w, "Body", model.transform());
    body.addComponent<MeshRenderer>().setMesh(bodyFor(look));

    const WheelLayout wl = restingWheels(look);
    const auto wheel = shared(wheelMesh, makeWheel);
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int k = 0; k < 4; ++k) {
        SceneObject& o = child(w, names[k], model.transform());
        o.transform().setLocalPosition(
            {k % 2 ? wl.halfTrack : -wl.halfTrack, wl.height, k < 2 ? wl.frontAxle : wl.rearAxle});
        o.transform().setLocalScale({look.wheelWidth, look.wheelRadius, look.wheelRadius});
        o.addComponent<MeshRenderer>().setMesh(wheel);
        visual.wheels[k] = &o.transform();
    }

    SceneObject& shadow = child(w, "Shadow", model.transform());
    shadow.transform().setLocalPosition({0, wl.height - look.wheelRadius + 0.03f, 0});
    shadow.transform().setLocalScale({look.width * 1.35f, 1, look.length * 1.2f});
    auto& shade = shadow.addComponent<MeshRenderer>();
    shade.setMesh(shared(shadowMesh, makeShadow));
    shade.material().setShading(Material::Shading::Unlit);
    shade.material().setTransparent(true);
    visual.shadow = &shadow.transform();
    visual.wheelRadius = look.wheelRadius;
    visual.restingGround = wl.height - look.wheelRadius;
    return model;
}

void CarVisual::beforeDraw() {
    if (!lookedUp_) {
        controller_ = getComponentInParent<CarController>();
        lookedUp_ = true;
    }
    CarController* car = controller_.get();
    if (!car || !car->bulletVehicle())
        return;
    const Transform& frame = transform();
    const Quat toLocal = frame.rotation().inverse();
    float ground = 0;
    int touching = 0;
    for (int k = 0; k < 4; ++k) {
        const CarController::WheelPose pose = car->wheel(k);
        if (Transform* t = wheels[k].get()) {
            t->setLocalPosition(frame.inverseTransformPoint(pose.position));
            t->setLocalRotation(toLocal * pose.rotation);
        }
        if (pose.onGround) {
            ground += pose.position.y - wheelRadius;
            ++touching;
        }
    }
    if (touching > 0) {
        groundY_ = ground / static_cast<float>(touching);
        haveGround_ = true;
    }
    if (Transform* s = shadow.get()) {
        // Flat on the ground under the car whatever the car's lean, turned with its heading.
        const Vec3 at = frame.position();
        const float y = haveGround_ ? groundY_ : frame.transformPoint({0, restingGround, 0}).y;
        s->setPositionAndRotation({at.x, y + 0.03f, at.z},
                                  Quat::euler(0, frame.rotation().yawDegrees(), 0));
    }
}

}  // namespace lapline
