#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "ManifestFixture.h"

namespace manifest_test {
namespace {

using TovarnSDKSlim::AndroidManifestEditor;
using TovarnSDKSlim::AndroidManifestError;

const fs::path kFixtures = LAPLINE_MANIFEST_FIXTURES;

struct Step {
    const char* name;
    std::function<bool(const AndroidManifestEditor&, const std::string& value)> run;
};

// Every kind of edit in turn, each on the file the one before left.
const Step kSteps[] = {
    {"set",
     [](const AndroidManifestEditor& e, const std::string& v) {
         return e.SaveAndroidManifestData(v, "android:name='com.lapline.ads.AdActivity'");
     }},
    {"package",
     [](const AndroidManifestEditor& e, const std::string&) {
         return e.UpdateAndroidManifestPackageName("com.lapline.renamed");
     }},
    {"add-meta", [](const AndroidManifestEditor& e,
                    const std::string&) { return e.AddManifestNode("com.lapline.new", "42"); }},
    {"add-attr",
     [](const AndroidManifestEditor& e, const std::string&) {
         return e.AddManifestAttributeNew("hardwareAccelerated", "true");
     }},
    {"remove-attr", [](const AndroidManifestEditor& e,
                       const std::string&) { return e.RemoveManifestAttributeNew("allowBackup"); }},
    {"remove",
     [](const AndroidManifestEditor& e, const std::string&) {
         return e.RemoveManifestAttribute("com.lapline.ads.AdActivity");
     }},
};

struct Shape {
    const char* fixture;
    const char* value;  // what "set" writes
};

class ByteExactEdits : public ::testing::TestWithParam<Shape> {
protected:
    lapline::test::TempDir temp;
    lapline::LogCapture log;
};

// After each edit the file is byte for byte its expected file under fixtures/expected/: the
// original with only that edit in it (`diff` shows nothing else).
TEST_P(ByteExactEdits, EachEditChangesOnlyWhatItEdits) {
    const Shape& shape = GetParam();
    const fs::path file = temp.path() / "AndroidManifest.xml";
    fs::copy_file(kFixtures / (std::string(shape.fixture) + ".xml"), file);
    const AndroidManifestEditor editor(file);
    int n = 1;
    for (const Step& step : kSteps) {
        const std::string expected =
            std::string(shape.fixture) + "." + std::to_string(n++) + "-" + step.name + ".xml";
        EXPECT_TRUE(step.run(editor, shape.value)) << expected;
        EXPECT_EQ(read(file), read(kFixtures / "expected" / expected)) << expected;
    }
    EXPECT_EQ(editor.FetchAndroidManifestData("android:name='com.lapline.new'"), "42");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ByteExactEdits,
    ::testing::Values(Shape{"AndroidManifest", "off & on"},  // attributes on lines of their own
                      Shape{"single-quotes", "it's off & on"}, Shape{"crlf", "off"},
                      Shape{"no-declaration", "Caf\u00e9 \U0001F697"},  // UTF-8 kept as text
                      Shape{"utf16", "\U0001F697 off"}));

TEST(ManifestFiles, AnEditGoesThroughALinkToTheFileItNames) {
    lapline::test::TempDir temp;
    fs::copy_file(kFixtures / "crlf.xml", temp.path() / "real.xml");
    fs::create_symlink("real.xml", temp.path() / "AndroidManifest.xml");
    const AndroidManifestEditor editor(temp.path() / "AndroidManifest.xml");
    lapline::LogCapture log;
    EXPECT_TRUE(editor.SaveAndroidManifestData("off", "android:name='com.lapline.ads.AdActivity'"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "AndroidManifest.xml"));
    EXPECT_EQ(read(temp.path() / "real.xml"), read(kFixtures / "expected" / "crlf.1-set.xml"));
}

TEST(ManifestFiles, AReadOnlyManifestIsRefusedAndKept) {
    lapline::test::TempDir temp;
    const fs::path file = temp.path() / "AndroidManifest.xml";
    fs::copy_file(kFixtures / "AndroidManifest.xml", file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const AndroidManifestEditor editor(file);
    lapline::LogCapture log;
    try {
        editor.UpdateAndroidManifestPackageName("com.lapline.renamed");
        ADD_FAILURE() << "a read-only manifest was written";
    } catch (const AndroidManifestError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + file.string() + ": Permission denied");
    }
    EXPECT_EQ(read(file), read(kFixtures / "AndroidManifest.xml"));
    EXPECT_TRUE(log.lines().empty());  // no success line for a change that was not made
}

TEST(ManifestFiles, ADoctypeAndEntityReferencesStayAsWritten) {
    lapline::test::TempDir temp;
    const fs::path file = temp.path() / "AndroidManifest.xml";
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE manifest [\n  <!ENTITY app \"Lap > line\"> <!-- ] > -->\n]>\n"
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"p\">\n"
        "  <application android:label=\"&app;\"><![CDATA[ <meta-data/> ]]>\n"
        "    <meta-data android:name=\"k\" android:value=\"1\"/>\n"
        "  </application>\n</manifest>\n";
    std::ofstream(file) << text;
    const AndroidManifestEditor editor(file);
    lapline::LogCapture log;
    EXPECT_TRUE(editor.SaveAndroidManifestData("2", "android:name='k'"));
    std::string expected = text;
    expected.replace(expected.find("android:value=\"1\""), 17, "android:value=\"2\"");
    EXPECT_EQ(read(file), expected);
}

}  // namespace
}  // namespace manifest_test
