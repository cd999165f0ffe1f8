#pragma once

#include <string>

namespace TovarnSDKSlim {

// Where an object lies among the built-in resources, as a scene stores it.
struct ResourcesObject {
    std::string m_FullPath;  // kept with the value; nothing reads it at run time
    std::string m_Path;      // the resource name ("ui/CoinBurst")

    const std::string& Path() const { return m_Path; }
    void SetPath(std::string i_Path) { m_Path = std::move(i_Path); }
};

}  // namespace TovarnSDKSlim
