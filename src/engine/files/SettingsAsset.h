#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace lapline {

// Data that designers tune, kept as a JSON file among the built-in resources. The file's
// member "type" names the asset's class (its full or its short type name); the other members
// fill its fields. A loaded asset stays loaded for the rest of the process.
class SettingsAsset {
public:
    SettingsAsset() = default;
    SettingsAsset(const SettingsAsset&) = delete;
    SettingsAsset& operator=(const SettingsAsset&) = delete;
    virtual ~SettingsAsset() = default;

    // The resource name it was loaded from ("Quill_Settings").
    const std::string& name() const { return name_; }

    // Fills the fields from the file; members that are missing keep their defaults. May throw
    // on members of the wrong kind; the asset is then not loaded.
    virtual void read(const nlohmann::json& data) = 0;

private:
    friend void settingsAssetsAdd(std::shared_ptr<SettingsAsset>, std::string);
    std::string name_;
};

// Every settings asset loaded so far, in load order.
const std::vector<std::shared_ptr<SettingsAsset>>& loadedSettingsAssets();
void settingsAssetsAdd(std::shared_ptr<SettingsAsset> asset, std::string name);

namespace detail {
struct SettingsAssetFile {
    std::string name;
    nlohmann::json data;
};
// Resources below folder that hold an object whose "type" is one of the two names and that
// are not loaded yet.
std::vector<SettingsAssetFile> unloadedSettingsAssetFiles(std::string_view folder,
                                                          std::string_view fullType,
                                                          std::string_view shortType);
// The resource of that name when it holds an object of one of the two types.
std::optional<SettingsAssetFile> settingsAssetFile(std::string_view name, std::string_view fullType,
                                                   std::string_view shortType);
}  // namespace detail

namespace settingsAssets {

// Loaded assets of type T (or a subtype), in load order.
template <class T>
std::vector<std::shared_ptr<T>> loaded(std::string_view folder = "") {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& asset : loadedSettingsAssets()) {
        if (!folder.empty() && !asset->name().starts_with(std::string(folder) + "/"))
            continue;
        if (auto typed = std::dynamic_pointer_cast<T>(asset))
            found.push_back(std::move(typed));
    }
    return found;
}

// Loads every asset of type T below a folder of the built-in resources ("" is the whole
// tree) and returns all of them that are loaded, those loaded before included.
template <class T>
std::vector<std::shared_ptr<T>> loadAll(std::string_view folder = "") {
    for (auto& file :
         detail::unloadedSettingsAssetFiles(folder, typeName<T>(), shortTypeName(typeid(T)))) {
        auto asset = std::make_shared<T>();
        try {
            asset->read(file.data);
        } catch (const std::exception& e) {
            log::error("Settings asset " + file.name + " could not be read: " + e.what());
            continue;
        }
        settingsAssetsAdd(std::move(asset), std::move(file.name));
    }
    return loaded<T>(folder);
}

// The asset of type T stored under a resource name ("Quill_Settings"), loaded on first use.
// Nothing when there is no such resource, it holds another type, or it cannot be read.
template <class T>
std::shared_ptr<T> load(std::string_view name) {
    for (const auto& asset : loadedSettingsAssets()) {
        if (asset->name() == name)
            return std::dynamic_pointer_cast<T>(asset);
    }
    auto file = detail::settingsAssetFile(name, typeName<T>(), shortTypeName(typeid(T)));
    if (!file)
        return nullptr;
    auto asset = std::make_shared<T>();
    try {
        asset->read(file->data);
    } catch (const std::exception& e) {
        log::error("Settings asset " + file->name + " could not be read: " + e.what());
        return nullptr;
    }
    settingsAssetsAdd(asset, std::move(file->name));
    return asset;
}

// Forgets every loaded asset (tests).
void unloadAll();

}  // namespace settingsAssets

}  // namespace lapline
