#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/diagnostics/ErrorTrace.h"
#include "sdk/extensions/CallbackExtensions.h"
#include "sdk/extensions/DiagnosticExtensions.h"

namespace callback_test {

using namespace TovarnSDKSlim::ExtensionMethods;
using lapline::Event;
using lapline::Listener;
using lapline::LogCapture;
using lapline::LogLevel;

TEST(CallbackTest, InvokeSafeCallsOnlyWhatIsSet) {
    int calls = 0;
    InvokeSafe(std::function<void()>());
    InvokeSafe(std::function<void()>([&] { ++calls; }));
    InvokeSafe(Listener<int, int>(), 1, 2);
    InvokeSafe(Listener<int, int>([&](int a, int b) { calls += a + b; }), 1, 2);
    InvokeSafe(static_cast<const Event<>*>(nullptr));
    Event<> event;
    event.addListener([&] { calls += 10; });
    InvokeSafe(&event);
    EXPECT_EQ(calls, 14);

    std::vector<int> seen;
    ForEach2(std::vector<int>{3, 1, 2},
             std::function<void(int)>([&](int v) { seen.push_back(v); }));
    ForEach2(std::vector<int>{3}, std::function<void(int)>());
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST(CallbackTest, RegisterOnceCallsOnceAndLeavesNothingBehind) {
    Event<int> event;
    std::vector<int> got;
    RegisterOnce(event, Listener<int>([&](int v) { got.push_back(v); }));
    EXPECT_EQ(event.listenerCount(), 1u);
    event.invoke(1);
    event.invoke(2);
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_EQ(event.listenerCount(), 0u);

    // An event that goes away before it fires takes the one-shot record with it.
    auto payload = std::make_shared<int>(0);
    {
        Event<> shortLived;
        RegisterOnce(shortLived, Listener<>([payload] { ++*payload; }));
        EXPECT_EQ(payload.use_count(), 2);
    }
    EXPECT_EQ(payload.use_count(), 1);
}

TEST(CallbackTest, ButtonListenersNeedBothParts) {
    lapline::World world;
    auto& button = world.createObject("Play").addComponent<lapline::Button>();
    int clicks = 0;
    Listener<> onPlay([&] { ++clicks; });
    AddListener(nullptr, onPlay);
    AddListener(&button, Listener<>());
    AddListener(&button, onPlay);
    button.click();
    RemoveListener(&button, onPlay);
    button.click();
    EXPECT_EQ(clicks, 1);
}

class Part : public lapline::Component {};

TEST(DiagnosticTest, ReferenceLines) {
    LogCapture log;
    lapline::World world;
    Part& alive = world.createObject().addComponent<Part>();
    lapline::Ref<Part> gone(world.createObject().addComponent<Part>());
    world.destroyImmediate(gone->sceneObject());

    ShowDebugErrorIfNull(gone, "Race", "Start", "car");  // still set: no line
    ShowDebugErrorIfNull(static_cast<Part*>(nullptr), "Race", "Start", "car");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Race: Start @ car is null"));
    EXPECT_EQ(log.lines().size(), 1u);
    log.clear();

    ReferenceCheck(gone, "Menu", "coins");
    ReferenceCheck(&alive, "Menu", "alive");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Menu-coins: Error, check your references!"));
    EXPECT_EQ(log.lines().size(), 1u);
    log.clear();

    const std::vector<Part*> parts{&alive, nullptr, nullptr};
    ReferenceCheck(parts, "Garage", "cars");
    ReferenceCheck(std::vector<Part*>{&alive});
    EXPECT_EQ(log.count("Garage-cars: Error, check your references!"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    log.clear();

    Process(std::runtime_error("boom"), "Loader", "Read");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Loader-Read - Error: boom  Stack: "));
    // An error that carries a trace: the same trace an error report prints.
    const ExceptionExtensions::TracedError traced("bad file");
    Process(traced, "Loader", "Open");
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Loader-Open - Error: bad file  Stack: " + traced.StackTrace()));
    EXPECT_NE(traced.StackTrace().find("CallbackAndDiagnosticTest.cpp:"), std::string::npos);
}

}  // namespace callback_test
