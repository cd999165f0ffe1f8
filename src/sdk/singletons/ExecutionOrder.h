#pragma once

namespace TovarnSDKSlim {

// Places of the managers in the engine's hook order: lower runs earlier, 0 is the default.
struct eExecutionOrderBase {
    static constexpr int StorageManager = -300;
    static constexpr int AnalyticsManager = -200;
    static constexpr int AdsManager = -80;
    static constexpr int InputManager = -75;
    static constexpr int GameManager = -70;
    static constexpr int LevelManager = -65;
    static constexpr int MenuManager = -60;
    static constexpr int MenuScreenRef = -55;
    static constexpr int SoundManager = -50;
    static constexpr int Animator = -10;
    static constexpr int CameraBehaviour = 100;
};

struct eExecutionOrder : eExecutionOrderBase {};

// Marks a component class with its place in the hook order. Declared as the class's
// `executionOrder` member it is what the engine reads:
//     static constexpr ExecutionOrderAttribute
//     executionOrder{eExecutionOrderBase::AnalyticsManager};
class ExecutionOrderAttribute final {
public:
    constexpr explicit ExecutionOrderAttribute(int i_ExecutionOrder)
        : ExecutionOrder(i_ExecutionOrder) {}
    constexpr operator int() const { return ExecutionOrder; }

    int ExecutionOrder;
};

}  // namespace TovarnSDKSlim
