#pragma once

#include <string_view>

namespace TovarnSDKSlim {

// Booleans in the settings store as int32 1 (true) and 0 (false).
struct StoredBool {
    // True exactly when the key holds 1; the default when the key is absent.
    static bool GetBool(std::string_view key, bool i_Default);
    // Not saved.
    static void SetBool(std::string_view key, bool state);
};

}  // namespace TovarnSDKSlim
