/*
 * Lets callers switch a singleton's logging without knowing its concrete type.
 */
#pragma once

namespace TovarnSDKSlim {

class ISingelton {
public:
    virtual ~ISingelton() = default;
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void SetIsSingletonLogsEnabled(bool i_Value) = 0;
};

}  // namespace TovarnSDKSlim
