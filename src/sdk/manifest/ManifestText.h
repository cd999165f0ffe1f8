#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TovarnSDKSlim {

// The text of a manifest as it was read, with where each element and attribute stands in it,
// so that a save rewrites only what an edit changed: attributes on lines of their own, " />",
// single quotes, CR LF line ends, the declaration and every byte between stay as they were.
// UTF-16 files are worked on as UTF-8 and written back as the UTF-16 they were.
class ManifestText {
public:
    struct Attribute {
        std::string name;      // as written, prefix included
        size_t leadStart = 0;  // the white space before the name
        size_t nameStart = 0;
        size_t valueStart = 0;  // inside the quotes
        size_t valueEnd = 0;    // at the closing quote
        char quote = '"';
        bool isNamespace() const { return name == "xmlns" || name.starts_with("xmlns:"); }
        size_t end() const { return valueEnd + 1; }
    };
    struct Element {
        std::string name;  // as written
        int parent = -1;   // index in elements(), -1 for the root
        size_t start = 0;  // its "<"
        size_t nameEnd = 0;
        std::vector<Attribute> attributes;
        size_t closeLead = 0;    // the white space before "/>" or ">" of the start tag
        size_t startTagEnd = 0;  // past that ">"
        bool empty = false;      // written <name ... />
        size_t endTagStart = 0;  // its "</name>", or startTagEnd for an empty element
        size_t end = 0;          // past its last character
        // The white space alone on the way back from "<" to the markup before it.
        size_t leadStart = 0;
        bool blankBefore = false;
    };

    // Throws AndroidManifestError when the text is in an encoding this cannot write back, or
    // when its markup cannot be followed (it has been checked by the XML parser before).
    ManifestText(std::string_view bytes, std::string_view declaredEncoding);

    const std::string& text() const { return text_; }
    const std::vector<Element>& elements() const { return elements_; }
    // "\r\n" in a file whose lines end so, else "\n".
    const std::string& lineBreak() const { return lineBreak_; }
    // The text of an attribute value between `quote`s, with what must be escaped escaped;
    // beyond ASCII as character references when the file's encoding may not hold it.
    std::string quoted(std::string_view value, char quote) const;
    // The white space after the last line break before the element, when it starts its line.
    std::string indentOf(const Element& element) const;

    struct Splice {
        size_t at = 0;
        size_t length = 0;  // of the original text taken out
        std::string text;   // put in its place
    };
    // The file's bytes with the splices made (in order of position; at one position, what is
    // put in first, in the order given), in the file's own encoding.
    std::string spliced(std::vector<Splice> splices) const;

private:
    void follow();

    std::string text_;
    std::vector<Element> elements_;
    std::string lineBreak_ = "\n";
    enum class Encoding { Utf8, Utf16Le, Utf16Be } encoding_ = Encoding::Utf8;
    bool asciiOnly_ = false;
};

}  // namespace TovarnSDKSlim
