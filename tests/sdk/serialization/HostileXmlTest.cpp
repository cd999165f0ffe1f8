/*
 * Feeds oversized and malformed documents to the XML reader and compares the exact message of the
 * FormatError that comes back. errorOf turns success and failure alike into a string, so each
 * check is one comparison. Texts at the size limit also go through the string, array and file
 * forms, and the last test redirects standard error to see that it stays silent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "sdk/serialization/XmlSerializationExtensions.h"
#include "support/TempDir.h"

// Input that libxml2 alone would parse in quadratic time, in memory far beyond its size, or
// with lines on standard error; and texts at the bound every path shares.
namespace {

using namespace XmlSerializationExtensions;
using Serialization::FormatError;
using Serialization::member;
using Serialization::XmlTree;
using Bytes = std::vector<std::uint8_t>;

struct Note {
    std::string text;
    static constexpr auto serialMembers() { return std::tuple{member("text", &Note::text)}; }
};

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Catches FormatError only; any other exception escapes and fails the test.
std::string errorOf(const Bytes& xml) {
    try {
        XMLDeserialize_ToObject<Note>(xml);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(HostileXml, ParsingStopsAtTheFirstError) {
    // Adds 64 KiB of hyphens, in which nearly every position breaks the rule against a double
    // hyphen; only the first may be reported.
    std::string comment = "<Note><!--";
    for (int k = 0; k < 32 * 1024; ++k)
        comment += "--";
    comment += "--></Note>";
    EXPECT_EQ(errorOf(bytesOf(comment)), "malformed XML (line 1): Double hyphen within comment");
}

TEST(HostileXml, ElementsPastTheBoundsAreRefused) {
    // The names all differ, so the refusal comes from the count and not from a duplicate
    // attribute.
    std::string attributes = "<Note";
    for (int k = 0; k < 40000; ++k)
        attributes += " a" + std::to_string(k) + "='1'";
    attributes += "/>";
    EXPECT_EQ(errorOf(bytesOf(attributes)), "XML element with more than 16 attributes");
    EXPECT_EQ(errorOf(bytesOf("<Note a='x=1' b=\"y>2\" c='3'><text>hi</text></Note>")),
              "(no error)")
        << "an '=' or '>' inside a value is no new attribute";

    std::string elements = "<Note>";
    // The <= adds one element more than the limit, even without counting the root.
    for (size_t k = 0; k <= XmlTree::kMaxElements; ++k)
        elements += "<a/>";
    elements += "</Note>";
    EXPECT_EQ(errorOf(bytesOf(elements)), "XML with more than 100000 elements");

    EXPECT_EQ(errorOf(bytesOf("<!DOCTYPE Note [<!ENTITY e 'x'>]><Note>&e;</Note>")),
              "XML with a document type declaration is refused");
}

TEST(HostileXml, EveryFormReadsBackATextAtTheBoundAndRefusesOneAbove) {
    lapline::test::TempDir dir;
    // Three-byte characters: UTF-16 holds them in fewer bytes than UTF-8, the file form in more.
    std::string euro;
    // Stops at the last whole character: 4194304 is not a multiple of 3, so the text ends up at
    // 4194303 bytes.
    while (euro.size() + 3 <= XmlTree::kMaxTextBytes)
        euro += "\xE2\x82\xAC";
    for (const std::string& text : {std::string(XmlTree::kMaxTextBytes, 'x'), euro}) {
        const Note note{text};
        EXPECT_EQ(XMLDeserialize_ToObject<Note>(XMLSerialize_ToString(note))->text, text);
        EXPECT_EQ(XMLDeserialize_ToObject<Note>(XMLSerialize_ToArray(note))->text, text);
        const auto file = dir.path() / "note.xml";
        XMLSerialize_AndSaveTo(note, file);
        EXPECT_EQ(XMLDeserialize_AndLoadFrom<Note>(file)->text, text);
    }

    const Note tooLong{std::string(XmlTree::kMaxTextBytes + 1, 'x')};
    try {
        XMLSerialize_ToString(tooLong);
        // Reached only if the writer accepts the text, which must fail the test.
        ADD_FAILURE() << "written";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(),
                     "text of 4194305 bytes is longer than the 4194304 an XML record may hold");
    }
    // Built by hand, because the writer refuses to produce such a record and the reader has to
    // enforce the limit itself.
    const std::string outside = "<Note><text>" + tooLong.text + "</text></Note>";
    EXPECT_EQ(errorOf(bytesOf(outside)), "XML text longer than 4194304 bytes");
}

TEST(HostileXml, NothingReachesStandardError) {
    // A lone surrogate in UTF-16: libxml2 reports the failed conversion on its own.
    Bytes loneSurrogate = {0xFF, 0xFE};
    for (char c : std::string("<Note><text>"))
        loneSurrogate.insert(loneSurrogate.end(), {static_cast<std::uint8_t>(c), 0});
    // 0xD800 opens a surrogate pair, but the letter A follows instead of the second half, so the
    // conversion fails.
    loneSurrogate.insert(loneSurrogate.end(), {0x00, 0xD8, 0x41, 0x00});
    for (char c : std::string("</text></Note>"))
        loneSurrogate.insert(loneSurrogate.end(), {static_cast<std::uint8_t>(c), 0});

    // Output still buffered must go to the real standard error, or it would count as captured.
    std::fflush(stderr);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved = ::dup(2);
    ::dup2(::fileno(captured), 2);
    const std::string error = errorOf(loneSurrogate);
    // Flushes while descriptor 2 still points at the temporary file; later the text would miss the
    // capture.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_NE(error, "(no error)");
    // The duplicated descriptor shares its file offset with captured, so anything written through
    // descriptor 2 would have moved this position.
    EXPECT_EQ(std::ftell(captured), 0L) << "libxml2 wrote to standard error";
    std::fclose(captured);
}

}  // namespace
