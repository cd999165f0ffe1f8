#include "sdk/manifest/ManifestText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <span>

#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/serialization/TextEncoding.h"

namespace TovarnSDKSlim {

namespace TE = Serialization::TextEncoding;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

[[noreturn]] void unfollowable() {
    throw AndroidManifestError("the manifest's markup could not be followed for an edit");
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Walks the text; every step checks its bounds, so a text the parser took cannot run it off.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    size_t pos = 0;
    bool at(std::string_view s) const { return text_.substr(pos).starts_with(s); }
    bool done() const { return pos >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[pos]; }
    void skipSpace() {
        while (!done() && isSpace(text_[pos]))
            ++pos;
    }
    // Past the next `s`.
    void skipPast(std::string_view s) {
        const size_t found = text_.find(s, pos);
        if (found == std::string_view::npos)
            unfollowable();
        pos = found + s.size();
    }
    std::string name() {
        const size_t start = pos;
        while (!done() && !isSpace(text_[pos]) && text_[pos] != '=' && text_[pos] != '>' &&
               text_[pos] != '/')
            ++pos;
        if (pos == start)
            unfollowable();
        return std::string(text_.substr(start, pos - start));
    }
    void expect(char c) {
        if (peek() != c)
            unfollowable();
        ++pos;
    }
    // A declaration with an internal subset: quoted texts, comments and declarations in it.
    void skipDoctype() {
        int depth = 0;
        while (!done()) {
            const char c = text_[pos];
            if (c == '"' || c == '\'') {
                ++pos;
                skipPast(std::string_view(&c, 1));
            } else if (depth > 0 && at("<!--")) {
                skipPast("-->");
            } else if (c == '[') {
                ++depth;
                ++pos;
            } else if (c == ']') {
                --depth;
                ++pos;
            } else if (c == '>' && depth == 0) {
                ++pos;
                return;
            } else {
                ++pos;
            }
        }
        unfollowable();
    }

private:
    std::string_view text_;
};

}  // namespace

ManifestText::ManifestText(std::string_view bytes, std::string_view declaredEncoding) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::span<const std::uint8_t> all(b, bytes.size());
    auto startsWith = [&](std::initializer_list<std::uint8_t> prefix) {
        return all.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b);
    };
    if (startsWith({0x00, 0x00, 0xFE, 0xFF}) || startsWith({0xFF, 0xFE, 0x00, 0x00}) ||
        startsWith({0x00, 0x00, 0x00, 0x3C}) || startsWith({0x3C, 0x00, 0x00, 0x00}) ||
        startsWith({0x4C, 0x6F, 0xA7, 0x94}))
        throw AndroidManifestError("the manifest's encoding cannot be written back");
    if (startsWith({0xFF, 0xFE}) || startsWith({0x3C, 0x00, 0x3F, 0x00}))
        encoding_ = Encoding::Utf16Le;
    else if (startsWith({0xFE, 0xFF}) || startsWith({0x00, 0x3C, 0x00, 0x3F}))
        encoding_ = Encoding::Utf16Be;
    if (encoding_ == Encoding::Utf8) {
        text_.assign(bytes);
        // A declared encoding other than UTF-8 (ISO-8859-1, ...) holds ASCII the same way, but
        // perhaps not what an edit adds beyond it.
        std::string e(declaredEncoding);
        std::erase(e, '-');
        asciiOnly_ = !e.empty() && !sameName(e, "utf8");
    } else {
        const bool big = encoding_ == Encoding::Utf16Be;
        text_ = TE::decodeUtf16(all, big);
        // Only a lossless round trip may be edited: the bytes not edited must come back.
        const auto back = TE::encodeUtf16(text_, big);
        if (!std::equal(back.begin(), back.end(), all.begin(), all.end()))
            throw AndroidManifestError("the manifest is not valid UTF-16 and cannot be edited");
    }
    const size_t firstBreak = text_.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && text_[firstBreak - 1] == '\r')
        lineBreak_ = "\r\n";
    follow();
}

void ManifestText::follow() {
    Cursor c(text_);
    if (c.at(kUtf8Bom))
        c.pos = kUtf8Bom.size();
    std::vector<int> open;
    size_t markupEnd = c.pos;  // where the last piece of markup ended
    while (!c.done()) {
        const size_t lt = text_.find('<', c.pos);
        if (lt == std::string::npos)
            break;
        c.pos = lt;
        if (c.at("<!--")) {
            c.skipPast("-->");
        } else if (c.at("<![CDATA[")) {
            c.skipPast("]]>");
        } else if (c.at("<?")) {
            c.skipPast("?>");
        } else if (c.at("<!")) {
            c.skipDoctype();
        } else if (c.at("</")) {
            if (open.empty())
                unfollowable();
            Element& e = elements_[static_cast<size_t>(open.back())];
            e.endTagStart = lt;
            c.pos += 2;
            if (c.name() != e.name)
                unfollowable();
            c.skipSpace();
            c.expect('>');
            e.end = c.pos;
            open.pop_back();
        } else {
            Element e;
            e.parent = open.empty() ? -1 : open.back();
            e.start = lt;
            e.leadStart = lt;
            while (e.leadStart > markupEnd && isSpace(text_[e.leadStart - 1]))
                --e.leadStart;
            e.blankBefore = e.leadStart == markupEnd;
            ++c.pos;
            e.name = c.name();
            e.nameEnd = c.pos;
            for (;;) {
                const size_t lead = c.pos;
                c.skipSpace();
                if (c.peek() == '/' || c.peek() == '>') {
                    e.closeLead = lead;
                    break;
                }
                Attribute a;
                a.leadStart = lead;
                a.nameStart = c.pos;
                a.name = c.name();
                c.skipSpace();
                c.expect('=');
                c.skipSpace();
                a.quote = c.peek();
                if (a.quote != '"' && a.quote != '\'')
                    unfollowable();
                ++c.pos;
                a.valueStart = c.pos;
                c.skipPast(std::string_view(&a.quote, 1));
                a.valueEnd = c.pos - 1;
                e.attributes.push_back(std::move(a));
            }
            e.empty = c.peek() == '/';
            if (e.empty)
                ++c.pos;
            c.expect('>');
            e.startTagEnd = c.pos;
            if (e.empty) {
                e.endTagStart = e.startTagEnd;
                e.end = e.startTagEnd;
            }
            elements_.push_back(std::move(e));
            if (!elements_.back().empty)
                open.push_back(static_cast<int>(elements_.size() - 1));
        }
        markupEnd = c.pos;
    }
    if (!open.empty() || elements_.empty())
        unfollowable();
}

std::string ManifestText::quoted(std::string_view value, char quote) const {
    std::string out(1, quote);
    for (size_t pos = 0; pos < value.size();) {
        const size_t start = pos;
        bool valid = false;
        const char32_t cp = TE::nextCodePoint(value, pos, valid);
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            // Kept through the parser's normalising of attribute values.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                if (cp == static_cast<char32_t>(quote)) {
                    out += quote == '"' ? "&quot;" : "&apos;";
                } else if (cp >= 0x80 && asciiOnly_) {
                    char reference[16];
                    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
                    out += reference;
                } else {
                    out.append(value.substr(start, pos - start));
                }
        }
    }
    return out + quote;
}

std::string ManifestText::indentOf(const Element& element) const {
    if (!element.blankBefore)
        return {};
    const std::string_view lead =
        std::string_view(text_).substr(element.leadStart, element.start - element.leadStart);
    const size_t lastBreak = lead.find_last_of('\n');
    return lastBreak == std::string_view::npos ? std::string()
                                               : std::string(lead.substr(lastBreak + 1));
}

std::string ManifestText::spliced(std::vector<Splice> splices) const {
    // At one position what is put in goes before what is taken out from there.
    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.at < b.at || (a.at == b.at && a.length == 0 && b.length > 0);
    });
    std::string out;
    out.reserve(text_.size());
    size_t copied = 0;
    for (const Splice& s : splices) {
        if (s.at < copied || s.at + s.length > text_.size())
            throw AndroidManifestError("the manifest's edits overlap");
        out.append(text_, copied, s.at - copied);
        out += s.text;
        copied = s.at + s.length;
    }
    out.append(text_, copied, std::string::npos);
    if (encoding_ == Encoding::Utf8)
        return out;
    const auto units = TE::encodeUtf16(out, encoding_ == Encoding::Utf16Be);
    return std::string(units.begin(), units.end());
}

}  // namespace TovarnSDKSlim
