#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "sdk/pools/PoolConfig.h"
#include "sdk/pools/SceneObjectList.h"
#include "sdk/pools/ePoolType.h"

namespace TovarnSDKSlim {

// A map that can be stored with a scene as two parallel lists. It enumerates in key order, so
// stored lists and everything built from the map come out the same on every run.
template <class K, class V>
class SerializedDictionary : public std::map<K, V> {
public:
    // Before the map is stored: the lists take every entry, in the map's order.
    void BeforeStore() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After the lists were loaded: the map is rebuilt from them; a repeated key takes the later
    // value and a key without a value is ignored.
    void AfterLoad() {
        this->clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i)
            (*this)[keyData[i]] = valueData[i];
    }

    std::vector<K> keyData;
    std::vector<V> valueData;

protected:
    SerializedDictionary() = default;
};

class DictionaryPoolTypeListPoolConfig : public SerializedDictionary<ePoolType, PoolConfig> {};
class DictionaryPoolTypeListSceneObject : public SerializedDictionary<ePoolType, SceneObjectList> {
};
class DictionaryPoolTypeListTransform
    : public SerializedDictionary<ePoolType, lapline::Ref<lapline::Transform>> {};

}  // namespace TovarnSDKSlim
