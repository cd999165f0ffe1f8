#pragma once

#include <filesystem>
#include <string>

#include "sdk/manifest/AndroidManifestError.h"

namespace TovarnSDKSlim {

// Reads and edits one Android manifest file: meta-data entries, attributes of the application
// element, activities, the package name. Every operation loads the whole file; every change
// writes it back at once and logs one line at error level, as do the reads that find nothing.
// A missing or malformed file, or a missing application element where one is needed, raises
// AndroidManifestError and leaves the file as it was.
//
// The node tests of FetchAndroidManifestData and SaveAndroidManifestData are what follows "@"
// in "descendant::meta-data[@...]": an attribute name, alone or compared with a quoted text
// (android:name='com.example.key'). The text between the quotes is matched literally, quotes
// inside it included; a test of any other form is refused with an error line and matches
// nothing.
class AndroidManifestEditor {
public:
    explicit AndroidManifestEditor(std::filesystem::path file) : file_(std::move(file)) {}
    // The project's manifest: the application data folder's path followed by
    // Constants::k_AndroidManifestPath without "Assets" ("/Plugins/Android/AndroidManifest.xml").
    static std::filesystem::path ProjectManifest();

    const std::filesystem::path& file() const { return file_; }

    // The first matching entry's "android:value"; empty when there is none.
    std::string FetchAndroidManifestData(const std::string& i_NodeName) const;
    // Changes an existing "android:value"; never adds one. The changing operations return
    // whether they changed the file.
    bool SaveAndroidManifestData(const std::string& i_Value, const std::string& i_NodeName) const;
    // Whether any attribute value below the root element contains the text.
    bool IsAttributionExists(const std::string& i_NodeName) const;
    std::string GetAndroidManifestPackageName() const;
    bool UpdateAndroidManifestPackageName(const std::string& i_PackageName) const;
    // A new meta-data entry at the end of the application element, unless some attribute
    // value already contains the name.
    bool AddManifestNode(const std::string& i_AttributeName,
                         const std::string& i_AttributeValue) const;
    // An android: attribute of the application element, unless the name is part of the local
    // name of one it has.
    bool AddManifestAttributeNew(const std::string& i_AttributeName,
                                 const std::string& i_AttributeValue) const;
    // Every attribute of the application elements whose local name contains the text.
    bool RemoveManifestAttributeNew(const std::string& i_AttributeName) const;
    // The first activity and the first meta-data entry of that android:name.
    bool RemoveManifestAttribute(const std::string& i_AttributeName) const;

private:
    std::filesystem::path file_;
};

}  // namespace TovarnSDKSlim
