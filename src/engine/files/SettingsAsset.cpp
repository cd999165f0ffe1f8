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

std::optional<SettingsAssetFile> settingsAssetFile(std::string_view name, std::string_view fullType,
                                                   std::string_view shortType) {
    const auto path = resources::find(name);
    if (!path || path->extension() != ".json")
        return std::nullopt;
    const auto text = resources::readText(name);
    if (!text)
        return std::nullopt;
    auto doc = parseBoundedJson(*text, kAssetLimits);
    if (!doc.value || !doc.value->is_object())
        return std::nullopt;
    auto& data = *doc.value;
    const auto type = data.find("type");
    if (type == data.end() || !type->is_string())
        return std::nullopt;
    const auto& typeText = type->get_ref<const std::string&>();
    if (typeText != fullType && typeText != shortType)
        return std::nullopt;
    return SettingsAssetFile{std::string(name), std::move(data)};
}

std::vector<SettingsAssetFile> unloadedSettingsAssetFiles(std::string_view folder,
                                                          std::string_view fullType,
                                                          std::string_view shortType) {
    std::vector<SettingsAssetFile> files;
    for (const std::string& name : resources::list(folder)) {
        if (isLoaded(name))
            continue;
        if (auto file = settingsAssetFile(name, fullType, shortType))
            files.push_back(std::move(*file));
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
