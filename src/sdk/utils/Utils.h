#pragma once

#include <any>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SourceLocation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "sdk/extensions/Absence.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/utils/ResourcesObject.h"

namespace lapline {
class SceneObject;
}

namespace TovarnSDKSlim {

// Small platform-facing operations for any game of the maker. Main thread only. Failures the
// operations check themselves go to the log; file-system errors of the copies and every error
// of the manifest operations reach the caller.
class Utils {
public:
    // --- store links ("market://details?id=" + the Google Play id; the iOS id is not used) ---
    // Opens the app's store page and reports "OpenStoreURL" to analytics.
    static void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
    // The same for another app of the maker, reported as "OpenCrossPromoUrlStore".
    static void OpenCrossPromoUrlStore(const std::string& i_GooglePlayId,
                                       const std::string& i_AppStoreId);
    // Empty text when the Google Play id is empty.
    static std::string GetUrlStore(const std::string& i_GooglePlayId,
                                   const std::string& i_AppStoreId);

    // --- audio ---
    // Mutes every playing, un-muted source and remembers them, forgetting the last batch.
    static void MuteAllAudioSources();
    // Un-mutes the remembered sources that still exist.
    static void UnMuteAllAudioSources();

    // --- UI space: points on the canvas's plane, in world space ---
    // Through the main camera to the screen, then onto the canvas.
    static lapline::Vec3 WorldToUISpace(const lapline::Canvas& parentCanvas,
                                        lapline::Vec3 worldPos);
    // i_ScreenPos in pixels from the bottom left; its z is ignored.
    static lapline::Vec3 ScreenToUISpace(const lapline::Canvas& parentCanvas,
                                         lapline::Vec3 i_ScreenPos);

    // --- files ---
    // Deletes the file or folder at the application data folder's path followed by i_Path
    // (which begins with a separator). Refuses paths that leave that folder. True when
    // something was deleted; every error becomes a log line and false.
    static bool RemoveFileOrDirectoryRelativePath(const std::string& i_Path);
    // Copies a folder tree, counting in CopiedFolders and CopiedFiles. A file that exists at
    // the destination is an error unless i_Overwrite. Progress lines are written whatever
    // i_Debug holds.
    static void CopyFolder(const std::string& sourceFolder, const std::string& destFolder,
                           bool i_Debug = true, bool i_Overwrite = false);
    // Nothing happens when the source does not exist.
    static void CopyFile(const std::string& sourceFile, const std::string& destFile,
                         bool i_Overwrite = false);

    static inline int CopiedFiles = 0;
    static inline int CopiedFolders = 0;

    // --- objects, values and collections ---
    // A new copy of the resource object at i_Object.Path(); nullptr (and an error line) when
    // there is none.
    static lapline::SceneObject* InstantiateResourcesObject(const ResourcesObject& i_Object);
    static void SetVertexColor(lapline::Color i_Color, lapline::Mesh& i_Mesh);
    // Every member name of a registered enumeration counts, also names that share a value.
    static int GetEnumLength(const lapline::RuntimeType& i_Enum);
    template <class E>
    static int GetEnumLength();
    static void QuitApplication();
    static void ToggleBool(bool& i_Value) { i_Value = !i_Value; }
    // The given name; without one, the name of the calling function.
    static std::string GetFuncName(std::string i_FuncName) { return i_FuncName; }
    static std::string GetFuncName(
        const lapline::SourceLocation& i_Caller = lapline::SourceLocation::current());
    // Clears an editor's log window; there is no editor here, so it does nothing.
    static void ClearConsole() {}

    // Removes the elements that were never set (a destroyed engine object's reference is
    // still set); the others keep their order.
    template <class T>
    static void ClearNullInList(std::vector<T>& i_List);
    // Removes the entries whose value is absent, destroyed engine objects included.
    template <class Map>
    static void ClearNullInDic(Map* i_SortedList);
    // Makes the caller's sorted list if it has none, then empties it.
    template <class V>
    static void InitAndClearDic(std::optional<std::map<int, V>>& i_SortedList);

    // --- reflection, on lapline::TypeRegistry ---
    // The first type found: modules in load order, and in each the names in the order given.
    static const lapline::RuntimeType* GetTypeByString(std::span<const std::string_view> i_Types);
    template <class... Names>
    static const lapline::RuntimeType* GetTypeByString(const Names&... i_Types) {
        const std::array<std::string_view, sizeof...(Names)> names{std::string_view(i_Types)...};
        return GetTypeByString(std::span<const std::string_view>(names));
    }
    template <class... Names>
    static bool TypeExists(const Names&... i_Types) {
        return GetTypeByString(i_Types...) != nullptr;
    }
    // Writes the type's short name at error level when found.
    static const lapline::RuntimeType* GetTypeByName(std::string_view i_TypeName);
    // A static property, else a static field, else a no-argument instance operation called
    // on the type's static "afInstance"; empty (and an error line) when none is found. Errors
    // of the call itself reach the caller.
    static std::any GetFieldValue(const std::string& i_TypeName, const std::string& i_FieldName);

    // --- the project's Android manifest (AndroidManifestEditor::ProjectManifest()); see
    // sdk/manifest/AndroidManifestEditor.h. Errors raise AndroidManifestError. ---
    static std::string FetchAndroidManifestData(const std::string& i_NodeName,
                                                const std::string& i_AttributeName = kValue);
    static void SaveAndroidManifestData(const std::string& i_Value, const std::string& i_NodeName,
                                        const std::string& i_AttributeName = kValue);
    static bool IsAttributionExists(const std::string& i_NodeName);
    static std::string GetAndroidManifestPackageName();
    static void UpdateAndroidManifestPackageName(const std::string& i_PackageName);
    static void AddManifestNode(const std::string& i_AttributeName,
                                const std::string& i_AttributeValue);
    static void AddManifestAttributeNew(const std::string& i_AttributeName,
                                        const std::string& i_AttributeValue);
    static void RemoveManifestAttributeNew(const std::string& i_AttributeName);
    static void RemoveManifestAttribute(const std::string& i_AttributeName);

private:
    static constexpr char kValue[] = "android:value";
    static void logUnregisteredEnum(const std::string& i_Name);

    static inline std::optional<std::vector<lapline::Ref<lapline::AudioSource>>> m_AudioSources;
};

template <class E>
int Utils::GetEnumLength() {
    const lapline::RuntimeType* type = lapline::TypeRegistry::shared().find<E>();
    if (!type) {
        logUnregisteredEnum(lapline::typeName<E>());
        return 0;
    }
    return GetEnumLength(*type);
}

template <class T>
void Utils::ClearNullInList(std::vector<T>& i_List) {
    for (size_t i = i_List.size(); i-- > 0;) {
        if (ExtensionMethods::detail::isUnset(i_List[i]))
            i_List.erase(i_List.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <class Map>
void Utils::ClearNullInDic(Map* i_SortedList) {
    if (!i_SortedList || i_SortedList->empty())
        return;
    std::vector<typename Map::key_type> absent;
    for (const auto& [key, value] : *i_SortedList) {
        if (ExtensionMethods::detail::isAbsent(value))
            absent.push_back(key);
    }
    for (const auto& key : absent)
        i_SortedList->erase(key);
}

template <class V>
void Utils::InitAndClearDic(std::optional<std::map<int, V>>& i_SortedList) {
    if (!i_SortedList)
        i_SortedList.emplace();
    i_SortedList->clear();
}

inline const auto& UtilsType = lapline::TypeRegistry::shared()
                                   .add<Utils>(lapline::modules::Toolkit)
                                   .field("CopiedFiles", &Utils::CopiedFiles)
                                   .field("CopiedFolders", &Utils::CopiedFolders);

}  // namespace TovarnSDKSlim
