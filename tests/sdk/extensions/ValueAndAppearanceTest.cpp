#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "sdk/extensions/AppearanceExtensions.h"
#include "sdk/extensions/ValueExtensions.h"

namespace value_test {

using namespace TovarnSDKSlim::ExtensionMethods;
using lapline::Color;
using lapline::Vec3;

TEST(ValueTest, TestsAndConversions) {
    EXPECT_TRUE(IsBetween(5, 5, 10));
    EXPECT_TRUE(IsBetween(10, 5, 10));
    EXPECT_FALSE(IsBetween(4.999f, 5.0f, 10.0f));
    EXPECT_TRUE(IsBetween(7, 6.5f, 7.0f));
    EXPECT_FALSE(IsBetween(11, 5, 10));
    for (auto [in, out] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}})
        EXPECT_EQ(ToBoolean(in), out) << in;
    EXPECT_EQ(ToInt(true), 1);
    EXPECT_EQ(ToInt(false), 0);
    EXPECT_EQ(Change({1, 2, 3}, std::nullopt, 5.0f), (Vec3{1, 5, 3}));
    EXPECT_EQ(Change({1, 2, 3}), (Vec3{1, 2, 3}));
    EXPECT_EQ(ToQuaternion({0, 90, 0}), lapline::Quat::euler(0, 90, 0));

    lapline::World world;
    lapline::SceneObject& o = world.createObject();
    lapline::Ref<lapline::SceneObject> ref(o);
    EXPECT_FALSE(IsNull(&o));
    world.destroyImmediate(o);
    EXPECT_TRUE(IsNull(ref));
    EXPECT_TRUE(IsNull(static_cast<lapline::Object*>(nullptr)));
}

TEST(ValueTest, RoundTiesGoToEvenInSinglePrecision) {
    const Vec3 r = Round({0.125f, 0.375f, -0.125f});
    EXPECT_EQ(r.x, 0.12f);
    EXPECT_EQ(r.y, 0.38f);
    EXPECT_EQ(r.z, -0.12f);
    EXPECT_EQ(Round({2.5f, 1.004f, -3.456f}), (Vec3{2.5f, 1.0f, -3.46f}));
    for (auto [in, out] : {std::pair{0.5f, 0.0f},
                           {1.5f, 2.0f},
                           {-2.5f, -2.0f},
                           {2.6f, 3.0f},
                           {-0.4f, -0.0f},
                           {-0.5f, -0.0f},
                           {16777216.0f, 16777216.0f}}) {
        EXPECT_EQ(RoundHalfToEven(in), out) << in;
        EXPECT_EQ(std::signbit(RoundHalfToEven(in)), std::signbit(out)) << in;
    }
    // A negative component that rounds to zero stays negative, as in single precision.
    const Vec3 zeros = Round({-0.004f, 0.004f, -0.005f});
    EXPECT_TRUE(std::signbit(zeros.x));
    EXPECT_FALSE(std::signbit(zeros.y));
    EXPECT_TRUE(std::signbit(zeros.z));
}

TEST(ValueTest, UniqueHashIsDecimalInt32FromAnyThread) {
    std::vector<std::string> hashes(400);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                hashes[static_cast<size_t>(t * 100 + i)] = GetUniqueHash();
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<std::string> distinct;
    for (const std::string& h : hashes) {
        size_t used = 0;
        const long long value = std::stoll(h, &used);
        EXPECT_EQ(used, h.size()) << h;
        EXPECT_GE(value, std::numeric_limits<int32_t>::min());
        EXPECT_LE(value, std::numeric_limits<int32_t>::max());
        distinct.insert(h);
    }
    EXPECT_GT(distinct.size(), 300u);
}

TEST(AppearanceTest, SetColorWritesRoundedHexWithoutAlpha) {
    struct Case {
        Color color;
        const char* hex;
    };
    for (const Case& c : {Case{{1, 0, 0, 1}, "FF0000"}, Case{{0.5f, 0.5f, 0.5f, 0}, "808080"},
                          Case{{2, -1, 0.25f, 1}, "FF0040"}, Case{{0, 1, 0.001f, 1}, "00FF00"}}) {
        EXPECT_EQ(SetColor("Win", c.color), std::string("<color=#") + c.hex + ">Win</color>");
    }
}

TEST(AppearanceTest, AlphaSpriteAndBounds) {
    lapline::Material material;
    material.setColor({0.1f, 0.2f, 0.3f, 1});
    SetAlpha(material, 0.5f);
    EXPECT_EQ(material.color(), (Color{0.1f, 0.2f, 0.3f, 0.5f}));

    lapline::World world;
    lapline::LogCapture log;
    lapline::SceneObject& root = world.createObject("root");
    auto& label = root.addComponent<lapline::TextLabel>();
    label.setColor({1, 1, 0, 1});
    SetAlpha(&label, 0.25f);
    EXPECT_EQ(label.color(), (Color{1, 1, 0, 0.25f}));
    SetAlpha(static_cast<lapline::TextLabel*>(nullptr), 0.5f);

    auto texture = std::make_shared<lapline::Texture>(64, 32);
    const lapline::Sprite sprite = ConvertToSprite(texture);
    EXPECT_EQ(sprite.texture, texture);
    EXPECT_EQ(sprite.rect, (lapline::Rect{0, 0, 64, 32}));
    EXPECT_EQ(sprite.pivot, (lapline::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite.pixelsPerUnit, 100);

    // Nothing drawn: a zero-size box at the target's position.
    root.transform().setPosition({3, 4, 5});
    EXPECT_EQ(ComputeTotalBounds(root.transform()), (lapline::Bounds{{3, 4, 5}, {3, 4, 5}}));
    EXPECT_EQ(log.count("COMPUTE"), 1u);
    EXPECT_TRUE(log.contains(lapline::LogLevel::Error, "COMPUTE"));

    // Own and children's boxes; inactive children are left out.
    root.addComponent<lapline::Renderer>();
    lapline::SceneObject& far = world.createObject("far");
    far.transform().setParent(&root.transform());
    far.transform().setPosition({13, 4, 5});
    far.addComponent<lapline::Renderer>();
    lapline::SceneObject& hidden = world.createObject("hidden");
    hidden.transform().setParent(&root.transform());
    hidden.transform().setPosition({-100, 0, 0});
    hidden.addComponent<lapline::Renderer>();
    hidden.setActive(false);
    EXPECT_EQ(ComputeTotalBounds(root.transform()),
              (lapline::Bounds{{2.5f, 3.5f, 4.5f}, {13.5f, 4.5f, 5.5f}}));
}

}  // namespace value_test
