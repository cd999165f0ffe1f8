#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/manifest/ManifestChanges.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;

namespace TovarnSDKSlim {

// An Android manifest loaded whole from its file, on libxml2. Queries are XPath 1.0 from the
// root element with the prefix "android" bound to the Android resource namespace; the
// caller's texts travel as XPath variables ($name), never as part of the expression. Edits
// change the parsed document; saving writes the file's own bytes with only those edits spliced
// in (ManifestChanges), then parses the result to check it reads back as edited.
// Errors raise AndroidManifestError.
class ManifestDocument {
public:
    static constexpr char kAndroidNamespace[] = "http://schemas.android.com/apk/res/android";
    // Larger files are refused before parsing.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    // libxml2's time grows with the square of an element's attributes; a real manifest's
    // busiest element has a few dozen.
    static constexpr size_t kMaxAttributes = 256;

    using Variables = std::vector<std::pair<std::string, std::string>>;

    static ManifestDocument load(const std::filesystem::path& file);
    // The bytes of a manifest; origin names them in error messages.
    static ManifestDocument parse(std::string_view bytes, const std::string& origin);

    _xmlNode* root() const;
    // The matches in document order.
    std::vector<_xmlNode*> query(const std::string& xpath, const Variables& variables = {}) const;
    _xmlNode* first(const std::string& xpath, const Variables& variables = {}) const;

    // "android:name", "package": a name an XPath attribute test may use.
    static bool isQualifiedName(std::string_view name);
    // The attribute's text; empty when it is missing.
    static std::string attribute(_xmlNode* element, std::string_view localName,
                                 const char* namespaceUri = nullptr);
    static std::string text(_xmlAttr* attribute);
    static std::string localName(_xmlAttr* attribute);
    static bool hasAttribute(_xmlNode* element, std::string_view localName,
                             const char* namespaceUri = nullptr);
    // Sets (or adds) an attribute of the Android namespace, declaring the namespace on the
    // root element when no prefix is bound to it yet.
    void setAndroidAttribute(_xmlNode* element, std::string_view localName, std::string_view value);
    void setAttribute(_xmlNode* element, std::string_view name, std::string_view value);
    // A new element as the last element child; the file gets it indented like its previous
    // sibling.
    _xmlNode* appendElement(_xmlNode* parent, std::string_view name);
    // Takes the element out; the file loses it with the indentation before it.
    static void removeElement(_xmlNode* element);

    // The file's bytes with the edits made in them.
    std::string toXml() const;
    // Replaces the file through a FileReplacement, so it is either the old or the new document.
    void save(const std::filesystem::path& file) const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    ManifestDocument(_xmlDoc* doc, std::string origin);

    // The bytes as libxml2 reads them, refused unless well-formed; a document may still lack
    // a root element.
    struct Parsed {
        std::unique_ptr<_xmlDoc, Free> doc;
        // Every namespace prefix used is declared.
        bool prefixesDeclared = false;
    };
    static Parsed readXml(std::string_view bytes, const std::string& origin);

    std::unique_ptr<_xmlDoc, Free> doc_;
    std::string origin_;
    // Nothing when the file's text could not be followed: it reads, but cannot be edited.
    std::unique_ptr<ManifestChanges> changes_;
    std::string unfollowable_;
};

}  // namespace TovarnSDKSlim
