#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/files/SettingsAsset.h"

namespace TovarnSDKSlim {

// A settings asset that exists once: the first asset of type T among the built-in resources.
// A class derives from SingletonSettingsAsset of itself and reads its fields in read().
template <class T>
class SingletonSettingsAsset : public lapline::SettingsAsset {
public:
    // Nothing when no asset of type T is among the resources.
    static T* Instance();

private:
    static inline std::weak_ptr<T> s_Instance;
};

template <class T>
T* SingletonSettingsAsset<T>::Instance() {
    if (auto registered = s_Instance.lock())
        return registered.get();
    auto assets = lapline::settingsAssets::loaded<T>();
    if (assets.empty())
        assets = lapline::settingsAssets::loadAll<T>("");
    if (!assets.empty() && assets.front())
        s_Instance = assets.front();

    const std::string& typeName = lapline::typeName<T>();
    if (assets.size() > 1) {
        lapline::log::error("[SingletonSettingsAsset] You have more than 1 object of type - " +
                            typeName + ". Choosing first.");
    } else if (assets.empty()) {
        lapline::log::error(
            "[SingletonSettingsAsset] Something is wrong. Can't find the object - " + typeName +
            ". Make sure it's on the Resources folder.");
    }
    return s_Instance.lock().get();
}

}  // namespace TovarnSDKSlim
