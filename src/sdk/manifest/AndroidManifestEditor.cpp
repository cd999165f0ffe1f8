#include "sdk/manifest/AndroidManifestEditor.h"

#include <libxml/tree.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/manifest/ManifestDocument.h"
#include "sdk/singletons/Constants.h"

namespace TovarnSDKSlim {

namespace {

constexpr const char* kAndroid = ManifestDocument::kAndroidNamespace;
constexpr char kValueName[] = "value";

std::string_view trimmed(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

struct Query {
    std::string xpath;
    ManifestDocument::Variables variables;
};

// "descendant::meta-data[@" + test + "]" for the tests this system writes, with the compared
// text as a variable; nothing for any other text.
std::optional<Query> metaDataQuery(std::string_view test) {
    const size_t equals = test.find('=');
    const std::string_view name = trimmed(test.substr(0, equals));
    if (!ManifestDocument::isQualifiedName(name))
        return std::nullopt;
    if (equals == std::string_view::npos)
        return Query{"descendant::meta-data[@" + std::string(name) + "]", {}};
    const std::string_view quoted = trimmed(test.substr(equals + 1));
    if (quoted.size() < 2 || (quoted.front() != '\'' && quoted.front() != '"') ||
        quoted.back() != quoted.front())
        return std::nullopt;
    return Query{"descendant::meta-data[@" + std::string(name) + "=$value]",
                 {{"value", std::string(quoted.substr(1, quoted.size() - 2))}}};
}

xmlNode* findMetaData(const ManifestDocument& document, const std::string& test) {
    const auto query = metaDataQuery(test);
    if (!query) {
        lapline::log::error("AndroidManifest: unsupported node test: " + test);
        return nullptr;
    }
    return document.first(query->xpath, query->variables);
}

xmlNode* application(const ManifestDocument& document, const std::filesystem::path& file) {
    xmlNode* found = document.first("descendant::application");
    if (!found)
        throw AndroidManifestError(file.string() + " has no application element");
    return found;
}

std::vector<xmlAttr*> attributesOf(xmlNode* element) {
    std::vector<xmlAttr*> attributes;
    for (xmlAttr* a = element->properties; a; a = a->next)
        attributes.push_back(a);
    return attributes;
}

bool isInside(const xmlNode* node, const xmlNode* ancestor) {
    for (const xmlNode* p = node->parent; p; p = p->parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

bool anyValueContains(const ManifestDocument& document, const std::string& text) {
    for (xmlNode* element : document.query("descendant::*")) {
        for (xmlAttr* a : attributesOf(element)) {
            if (ManifestDocument::text(a).find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

std::filesystem::path AndroidManifestEditor::ProjectManifest() {
    // Joined as text: the relative part begins with its separator once "Assets" is gone.
    return lapline::folders::appData().string() +
           replaceAll(Constants::k_AndroidManifestPath, "Assets", "");
}

std::string AndroidManifestEditor::FetchAndroidManifestData(const std::string& i_NodeName) const {
    std::string value;
    const ManifestDocument document = ManifestDocument::load(file_);
    if (xmlNode* entry = findMetaData(document, i_NodeName)) {
        value = ManifestDocument::attribute(entry, kValueName, kAndroid);
        if (!value.empty())
            lapline::log::error("AndroidManifest fetched succesfully. Node: " + i_NodeName +
                                " Value: " + value);
    }
    if (value.empty())
        lapline::log::error("AndroidManifest couldn't fetch: " + i_NodeName + ", got: " + value);
    return value;
}

bool AndroidManifestEditor::SaveAndroidManifestData(const std::string& i_Value,
                                                    const std::string& i_NodeName) const {
    ManifestDocument document = ManifestDocument::load(file_);
    xmlNode* entry = findMetaData(document, i_NodeName);
    if (!entry || !ManifestDocument::hasAttribute(entry, kValueName, kAndroid) ||
        ManifestDocument::attribute(entry, kValueName, kAndroid) == i_Value)
        return false;
    document.setAndroidAttribute(entry, kValueName, i_Value);
    document.save(file_);
    lapline::log::error("AndroidManifest saved succesfully, Node: " + i_NodeName +
                        " Value: " + i_Value);
    return true;
}

bool AndroidManifestEditor::IsAttributionExists(const std::string& i_NodeName) const {
    return anyValueContains(ManifestDocument::load(file_), i_NodeName);
}

std::string AndroidManifestEditor::GetAndroidManifestPackageName() const {
    const ManifestDocument document = ManifestDocument::load(file_);
    return ManifestDocument::attribute(document.root(), "package");
}

bool AndroidManifestEditor::UpdateAndroidManifestPackageName(
    const std::string& i_PackageName) const {
    ManifestDocument document = ManifestDocument::load(file_);
    if (i_PackageName.empty() ||
        i_PackageName == ManifestDocument::attribute(document.root(), "package"))
        return false;
    document.setAttribute(document.root(), "package", i_PackageName);
    document.save(file_);
    lapline::log::error("AndroidManifest saved succesfully, New PackageName: " + i_PackageName);
    return true;
}

bool AndroidManifestEditor::AddManifestNode(const std::string& i_AttributeName,
                                            const std::string& i_AttributeValue) const {
    ManifestDocument document = ManifestDocument::load(file_);
    if (anyValueContains(document, i_AttributeName))
        return false;
    xmlNode* entry = document.appendElement(application(document, file_), "meta-data");
    document.setAndroidAttribute(entry, "name", i_AttributeName);
    document.setAndroidAttribute(entry, kValueName, i_AttributeValue);
    document.save(file_);
    lapline::log::error("AndroidManifest: Created New Node, Name: " + i_AttributeName +
                        " Value: " + i_AttributeValue);
    return true;
}

bool AndroidManifestEditor::AddManifestAttributeNew(const std::string& i_AttributeName,
                                                    const std::string& i_AttributeValue) const {
    ManifestDocument document = ManifestDocument::load(file_);
    xmlNode* app = application(document, file_);
    for (xmlAttr* a : attributesOf(app)) {
        if (ManifestDocument::localName(a).find(i_AttributeName) != std::string::npos)
            return false;
    }
    document.setAndroidAttribute(app, i_AttributeName, i_AttributeValue);
    document.save(file_);
    lapline::log::error("AndroidManifest: Added " + i_AttributeName + ":" + i_AttributeValue +
                        " to AndroiodManifest.xml");
    return true;
}

bool AndroidManifestEditor::RemoveManifestAttributeNew(const std::string& i_AttributeName) const {
    const ManifestDocument document = ManifestDocument::load(file_);
    std::vector<xmlAttr*> matching;
    for (xmlNode* app : document.query("descendant::application")) {
        for (xmlAttr* a : attributesOf(app)) {
            if (ManifestDocument::localName(a).find(i_AttributeName) != std::string::npos)
                matching.push_back(a);
        }
    }
    if (matching.empty())
        return false;
    for (xmlAttr* a : matching)
        xmlRemoveProp(a);
    document.save(file_);
    lapline::log::error("AndroidManifest: Removed " + i_AttributeName +
                        " from AndroiodManifest.xml");
    return true;
}

bool AndroidManifestEditor::RemoveManifestAttribute(const std::string& i_AttributeName) const {
    const ManifestDocument document = ManifestDocument::load(file_);
    const ManifestDocument::Variables name{{"name", i_AttributeName}};
    xmlNode* activity = document.first("descendant::activity[@android:name=$name]", name);
    xmlNode* entry = document.first("descendant::meta-data[@android:name=$name]", name);
    if (!activity && !entry)
        return false;
    // One found inside the other goes with it.
    if (activity && entry && isInside(entry, activity))
        entry = nullptr;
    if (activity && entry && isInside(activity, entry))
        activity = nullptr;
    for (xmlNode* element : {activity, entry}) {
        if (element)
            ManifestDocument::removeElement(element);
    }
    document.save(file_);
    lapline::log::error("AndroidManifest saved succesfully, Removed Attribute: " + i_AttributeName);
    return true;
}

}  // namespace TovarnSDKSlim
