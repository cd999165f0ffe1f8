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
    // Replaces the element's content with this text. Invalid UTF-8, a character that XML 1.0
    // cannot carry (most control characters) or a text longer than XmlTree::kMaxTextBytes
    // raises FormatError, so what is written reads back.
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
    // Bounds that no stored record reaches; input past them is refused rather than parsed in
    // quadratic time or memory far beyond its size. Larger input is refused before parsing.
    static constexpr size_t kMaxInputBytes = 64u << 20;
    // One text, on every path in and out (libxml2 itself gives up near 10 MB on some paths).
    static constexpr size_t kMaxTextBytes = 4u << 20;
    static constexpr size_t kMaxElements = 100'000;
    static constexpr size_t kMaxAttributes = 16;  // our records write none; namespaces and
                                                  // xsi: markers from elsewhere a few

    static XmlTree create(std::string_view rootName);
    // The encoding comes from a byte-order mark or the declaration, unless encoding names it,
    // in which case the declaration's is ignored. No network, no external or internal DTD
    // (a document type declaration is refused), libxml2's depth limit and the bounds above.
    // Parsing stops at the first error, which raises FormatError with the parser's message;
    // nothing reaches standard error.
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
