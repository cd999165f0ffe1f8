#include "sdk/serialization/XmlMarkupCheck.h"

#include <string>
#include <string_view>

#include "sdk/serialization/SerializationErrors.h"

namespace Serialization {

namespace {

// The input as a sequence of code units: bytes, or UTF-16 units of either byte order.
class Units {
public:
    Units(std::span<const std::uint8_t> bytes, bool utf16le) : bytes_(bytes) {
        const auto at = [&](size_t i) { return i < bytes.size() ? bytes[i] : -1; };
        if (utf16le || (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0)) {
            width_ = 2;
        } else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<')) {
            width_ = 2;
            bigEndian_ = true;
        }
    }
    size_t size() const { return bytes_.size() / width_; }
    char32_t operator[](size_t i) const {
        if (width_ == 1)
            return bytes_[i];
        const std::uint8_t a = bytes_[2 * i], b = bytes_[2 * i + 1];
        return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
    }
    bool startsWith(size_t i, std::string_view text) const {
        if (i + text.size() > size())
            return false;
        for (size_t k = 0; k < text.size(); ++k) {
            if ((*this)[i + k] != static_cast<unsigned char>(text[k]))
                return false;
        }
        return true;
    }
    // The position after the next occurrence of text from i, or the end.
    size_t after(size_t i, std::string_view text) const {
        for (; i < size(); ++i) {
            if (startsWith(i, text))
                return i + text.size();
        }
        return size();
    }

private:
    std::span<const std::uint8_t> bytes_;
    size_t width_ = 1;
    bool bigEndian_ = false;
};

}  // namespace

void checkMarkup(std::span<const std::uint8_t> bytes, bool utf16le, size_t maxAttributes,
                 bool allowDoctype) {
    const Units u(bytes, utf16le);
    for (size_t i = 0; i < u.size();) {
        if (u[i] != '<') {
            ++i;
            continue;
        }
        if (u.startsWith(i, "<!--")) {
            i = u.after(i + 4, "-->");
        } else if (u.startsWith(i, "<![CDATA[")) {
            i = u.after(i + 9, "]]>");
        } else if (!allowDoctype && u.startsWith(i, "<!DOCTYPE")) {
            throw FormatError("XML with a document type declaration is refused");
        } else if (u.startsWith(i, "<?")) {
            i = u.after(i + 2, "?>");
        } else if (u.startsWith(i, "<!") || u.startsWith(i, "</")) {
            i = u.after(i + 2, ">");
        } else {
            // A start tag: every '=' outside a quoted value starts an attribute's value.
            size_t attributes = 0;
            char32_t quote = 0;
            for (++i; i < u.size(); ++i) {
                const char32_t c = u[i];
                if (quote) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > maxAttributes) {
                        throw FormatError("XML element with more than " +
                                          std::to_string(maxAttributes) + " attributes");
                    }
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
    }
}

}  // namespace Serialization
