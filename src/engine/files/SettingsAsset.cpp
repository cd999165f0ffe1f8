#include "engine/files/SettingsAsset.h"

#include <algorithm>

#include "engine/files/BoundedJson.h"
#include "engine/files/Resources.h"

namespace lapline {

namespace {

constexpr JsonLimits kAssetLimits{resources::kMaxResourceBytes, 32, 1u << 20, 1u << 20};

std::vector<std::shared_ptr<SettingsAsset>>& registry() {
    static std::vector<std::shared_ptr<SettingsAsset>> assets;
    return assets;
}

bool isLoaded(std::string_view name) {
    return std::any_of(registry().begin(), registry().end(),
                       [&](const auto& asset) { return asset->name() == name; });
}

}  // namespace

const std::vector<std::shared_ptr<SettingsAsset>>& loadedSettingsAssets() {
    return registry();
}

void settingsAssetsAdd(std::shared_ptr<SettingsAsset> asset, std::string name) {
    asset->name_ = std::move(name);
    registry().push_back(std::move(asset));
}

namespace detail {

std::vector<SettingsAssetFile> unloadedSettingsAssetFiles(std::string_view folder,
                                                          std::string_view fullType,
                                                          std::string_view shortType) {
    std::vector<SettingsAssetFile> files;
    for (std::string& name : resources::list(folder)) {
        if (isLoaded(name))
            continue;
        const auto path = resources::find(name);
        if (!path || path->extension() != ".json")
            continue;
        const auto text = resources::readText(name);
        if (!text)
            continue;
        auto doc = parseBoundedJson(*text, kAssetLimits);
        if (!doc.value || !doc.value->is_object())
            continue;
        auto& data = *doc.value;
        const auto type = data.find("type");
        if (type == data.end() || !type->is_string())
            continue;
        const auto& typeText = type->get_ref<const std::string&>();
        if (typeText == fullType || typeText == shortType)
            files.push_back({std::move(name), std::move(data)});
    }
    return files;
}

}  // namespace detail

namespace settingsAssets {

void unloadAll() {
    registry().clear();
}

}  // namespace settingsAssets

}  // namespace lapline
