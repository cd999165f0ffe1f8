#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/manifest/ManifestText.h"

struct _xmlDoc;

namespace TovarnSDKSlim {

// Ties a parsed manifest to the text it was parsed from, and writes what has been edited in
// the document since as splices of that text, so nothing else of the file changes.
class ManifestChanges {
public:
    // Marks every element, attribute and namespace declaration of the document with its place
    // in the text. Throws AndroidManifestError when they do not line up.
    ManifestChanges(_xmlDoc* doc, std::string_view bytes);

    // The file's bytes with the document's edits made in them.
    std::string rewritten(_xmlDoc* doc) const;

    // The elements, namespace declarations and attributes (with their values) in document
    // order: what a rewritten file must read back as.
    static std::string outline(_xmlDoc* doc);

private:
    ManifestText text_;
    // Per element of the text, its attributes' values as they were read.
    std::vector<std::vector<std::string>> values_;
};

}  // namespace TovarnSDKSlim
