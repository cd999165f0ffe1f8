#include "sdk/manifest/AndroidManifestEditor.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

namespace {

AndroidManifestEditor project() {
    return AndroidManifestEditor(AndroidManifestEditor::ProjectManifest());
}

}  // namespace

// The attribute name is "android:value" whatever the caller gives.
std::string Utils::FetchAndroidManifestData(const std::string& i_NodeName, const std::string&) {
    return project().FetchAndroidManifestData(i_NodeName);
}

void Utils::SaveAndroidManifestData(const std::string& i_Value, const std::string& i_NodeName,
                                    const std::string&) {
    project().SaveAndroidManifestData(i_Value, i_NodeName);
}

bool Utils::IsAttributionExists(const std::string& i_NodeName) {
    return project().IsAttributionExists(i_NodeName);
}

std::string Utils::GetAndroidManifestPackageName() {
    return project().GetAndroidManifestPackageName();
}

void Utils::UpdateAndroidManifestPackageName(const std::string& i_PackageName) {
    project().UpdateAndroidManifestPackageName(i_PackageName);
}

void Utils::AddManifestNode(const std::string& i_AttributeName,
                            const std::string& i_AttributeValue) {
    project().AddManifestNode(i_AttributeName, i_AttributeValue);
}

void Utils::AddManifestAttributeNew(const std::string& i_AttributeName,
                                    const std::string& i_AttributeValue) {
    project().AddManifestAttributeNew(i_AttributeName, i_AttributeValue);
}

void Utils::RemoveManifestAttributeNew(const std::string& i_AttributeName) {
    project().RemoveManifestAttributeNew(i_AttributeName);
}

void Utils::RemoveManifestAttribute(const std::string& i_AttributeName) {
    project().RemoveManifestAttribute(i_AttributeName);
}

}  // namespace TovarnSDKSlim
