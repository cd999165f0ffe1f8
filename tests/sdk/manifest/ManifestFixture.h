#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/manifest/AndroidManifestEditor.h"
#include "support/TempDir.h"

namespace manifest_test {

namespace fs = std::filesystem;

inline std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every element in document order with its attributes and their namespaces, parsed afresh:
// what must stay the same when one part of the manifest changes.
inline std::vector<std::string> outline(const fs::path& file) {
    std::vector<std::string> lines;
    xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (!doc) {
        ADD_FAILURE() << file << " does not parse";
        return lines;
    }
    auto walk = [&](auto& self, xmlNodePtr node, int depth) -> void {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            std::string line =
                std::string(depth * 2, ' ') + reinterpret_cast<const char*>(node->name);
            for (xmlAttrPtr a = node->properties; a; a = a->next) {
                xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
                line += " {";
                line += a->ns ? reinterpret_cast<const char*>(a->ns->href) : "";
                line += "}" + std::string(reinterpret_cast<const char*>(a->name)) + "=" +
                        (value ? reinterpret_cast<const char*>(value) : "");
                xmlFree(value);
            }
            lines.push_back(line);
            self(self, node->children, depth + 1);
        }
    };
    walk(walk, xmlDocGetRootElement(doc), 0);
    xmlFreeDoc(doc);
    return lines;
}

inline constexpr char kAndroid[] = "{http://schemas.android.com/apk/res/android}";

// A copy of the fixture manifest per test, and the log lines it causes.
class ManifestTest : public ::testing::Test {
protected:
    ManifestTest() : file(temp.path() / "AndroidManifest.xml"), editor(file) {
        fs::copy_file(LAPLINE_MANIFEST_FIXTURE, file);
        original = read(file);
        originalOutline = outline(file);
    }
    void expectUntouched() const {
        EXPECT_EQ(read(file), original);
        EXPECT_TRUE(log.lines().empty());
    }
    // The outline with one line changed (or dropped, when replacement is empty).
    std::vector<std::string> outlineWith(const std::string& line, const std::string& replacement) {
        std::vector<std::string> expected;
        for (const auto& l : originalOutline) {
            if (l != line)
                expected.push_back(l);
            else if (!replacement.empty())
                expected.push_back(replacement);
        }
        EXPECT_NE(expected, originalOutline) << "no line " << line;
        return expected;
    }

    lapline::test::TempDir temp;
    fs::path file;
    TovarnSDKSlim::AndroidManifestEditor editor;
    std::string original;
    std::vector<std::string> originalOutline;
    lapline::LogCapture log;
};

}  // namespace manifest_test
