#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Serialization {

// One element of an XmlTree; valid while its tree lives.
class XmlNode {
public:
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    // A new last child element. The name must be a valid XML name (FormatError otherwise).
    XmlNode append(std::string_view name) const;
    // Replaces the element's content with this text. Invalid UTF-8 or a character that XML 1.0
    // cannot carry (most control characters) raises FormatError, so what is written reads back.
    void setText(std::string_view text) const;

    std::string_view name() const;
    // All text inside the element.
    std::string text() const;
    std::vector<XmlNode> children() const;

private:
    _xmlNode* node_;
};

// An XML document on libxml2, built to be written or parsed from hostile bytes.
class XmlTree {
public:
    // Larger input is refused before parsing.
    static constexpr size_t kMaxInputBytes = 64u << 20;

    static XmlTree create(std::string_view rootName);
    // The encoding comes from a byte-order mark or the declaration, unless encoding names it,
    // in which case the declaration's is ignored. No network, no external or internal DTD
    // (a document type declaration is refused), libxml2's depth and size limits. Malformed
    // input raises FormatError with the parser's message.
    static XmlTree parse(std::span<const std::uint8_t> bytes, const char* encoding = nullptr);

    XmlNode root() const;
    // The document as UTF-8 without declaration; indented with two spaces when asked.
    std::string toUtf8(bool indent) const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlTree(_xmlDoc* doc) : doc_(doc) {}

    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace Serialization
