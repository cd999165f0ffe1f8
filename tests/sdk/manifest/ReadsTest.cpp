#include <gtest/gtest.h>

#include "ManifestFixture.h"

namespace manifest_test {
namespace {

using lapline::LogLevel;

TEST_F(ManifestTest, FetchReturnsTheEntrysValueAndWritesOnlyTheSuccessLine) {
    const std::string test = "android:name='com.lapline.ads.APP_ID'";
    EXPECT_EQ(editor.FetchAndroidManifestData(test), "ca-app-pub-0000000000000000~0000000000");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "AndroidManifest fetched succesfully. Node: " + test +
                                          " Value: ca-app-pub-0000000000000000~0000000000"));
    // Double quotes and spaces round "=" are the same test.
    EXPECT_EQ(editor.FetchAndroidManifestData("android:name = \"com.lapline.ads.AdActivity\""),
              "enabled");
}

TEST_F(ManifestTest, FetchReportsAMissingEntryOrValueWithNothingAfterGot) {
    for (const std::string test :
         {"android:name='com.lapline.none'", "android:name='com.lapline.flag.NO_VALUE'",
          "android:resource='@string/app_name'"}) {
        log.clear();
        EXPECT_EQ(editor.FetchAndroidManifestData(test), "");
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(
            log.contains(LogLevel::Error, "AndroidManifest couldn't fetch: " + test + ", got: "));
    }
    // A bare attribute test: the first entry that has one.
    EXPECT_EQ(editor.FetchAndroidManifestData("android:value"),
              "ca-app-pub-0000000000000000~0000000000");
}

TEST_F(ManifestTest, QuotesInANameAreMatchedLiterallyAndCannotWidenTheQuery) {
    EXPECT_EQ(editor.FetchAndroidManifestData("android:name='it's.quoted'"), "quoted & kept");
    EXPECT_EQ(editor.FetchAndroidManifestData("android:name=\"it's.quoted\""), "quoted & kept");
    // Would match every entry if it were run as written.
    EXPECT_EQ(editor.FetchAndroidManifestData("android:name='x' or @android:name!='x'"), "");
    editor.RemoveManifestAttribute("x' or '1'='1");
    // A NUL would cut the name short to one that exists.
    using namespace std::string_literals;
    editor.RemoveManifestAttribute("com.lapline.ads.AdActivity\0x"s);
    EXPECT_EQ(read(file), original);
}

TEST_F(ManifestTest, ATestOfAnotherFormIsRefusedWithAnErrorLine) {
    for (const std::string test : {"android:name=com.lapline.ads.APP_ID", "android:name='open",
                                   "android:name]|//activity[@android:name", ""}) {
        log.clear();
        EXPECT_EQ(editor.FetchAndroidManifestData(test), "") << test;
        EXPECT_TRUE(
            log.contains(LogLevel::Error, "AndroidManifest: unsupported node test: " + test))
            << test;
        EXPECT_FALSE(editor.SaveAndroidManifestData("v", test));
    }
    EXPECT_EQ(read(file), original);
}

TEST_F(ManifestTest, IsAttributionExistsLooksAtValuesBelowTheRootOnly) {
    EXPECT_TRUE(editor.IsAttributionExists("pub-0000"));            // part of a value
    EXPECT_TRUE(editor.IsAttributionExists("android.permission"));  // on uses-permission
    EXPECT_FALSE(editor.IsAttributionExists("screenOrientation"));  // a name, not a value
    EXPECT_FALSE(editor.IsAttributionExists("1.2"));                // on the root element
    EXPECT_FALSE(editor.IsAttributionExists("com.LAPLINE"));        // case counts
}

TEST_F(ManifestTest, ThePackageNameIsTheRootsAttribute) {
    EXPECT_EQ(editor.GetAndroidManifestPackageName(), "com.lapline.fixture");
    std::ofstream(file) << "<manifest><application/></manifest>";
    EXPECT_EQ(editor.GetAndroidManifestPackageName(), "");
}

TEST_F(ManifestTest, AMissingOrMalformedFileIsAnErrorForEveryOperation) {
    using TovarnSDKSlim::AndroidManifestError;
    const TovarnSDKSlim::AndroidManifestEditor missing(temp.path() / "none.xml");
    EXPECT_THROW(missing.FetchAndroidManifestData("android:name='a'"), AndroidManifestError);
    EXPECT_THROW(missing.IsAttributionExists("a"), AndroidManifestError);
    EXPECT_THROW(missing.GetAndroidManifestPackageName(), AndroidManifestError);
    EXPECT_THROW(missing.AddManifestNode("a", "b"), AndroidManifestError);
    EXPECT_FALSE(fs::exists(temp.path() / "none.xml"));

    const std::string broken = "<manifest><application></manifest>";
    std::ofstream(file) << broken;
    EXPECT_THROW(editor.GetAndroidManifestPackageName(), AndroidManifestError);
    EXPECT_THROW(editor.UpdateAndroidManifestPackageName("com.x"), AndroidManifestError);
    EXPECT_THROW(editor.RemoveManifestAttribute("a"), AndroidManifestError);
    EXPECT_EQ(read(file), broken);
    EXPECT_TRUE(log.lines().empty());
}

// libxml2 takes quadratic time over one element's attributes (200,000 ran past a minute): such
// a file is refused before it parses. (A document type declaration is kept: its entities are
// never expanded, and libxml2 bounds what they may amplify.)
TEST_F(ManifestTest, AnElementOfTooManyAttributesIsRefusedBeforeParsing) {
    using TovarnSDKSlim::AndroidManifestError;
    std::string many = "<manifest package='com.x'><application";
    for (int k = 0; k < 200000; ++k)
        many += " a" + std::to_string(k) + "='v'";
    many += "/></manifest>";
    std::ofstream(file) << many;
    try {
        editor.GetAndroidManifestPackageName();
        ADD_FAILURE() << "read a manifest of 200,000 attributes on one element";
    } catch (const AndroidManifestError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": XML ", 0), 0u) << e.what();
    }
    std::string busy = "<manifest package='com.x'><application";
    for (int k = 0; k < 256; ++k)
        busy += " a" + std::to_string(k) + "='v'";
    std::ofstream(file) << busy + "/></manifest>";
    EXPECT_EQ(editor.GetAndroidManifestPackageName(), "com.x");
}

}  // namespace
}  // namespace manifest_test
