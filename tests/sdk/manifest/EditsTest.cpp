#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ManifestFixture.h"
#include "engine/files/Folders.h"
#include "sdk/manifest/ManifestDocument.h"
#include "sdk/utils/Utils.h"

namespace manifest_test {
namespace {

using lapline::LogLevel;
using TovarnSDKSlim::AndroidManifestError;

const std::string A = kAndroid;
const std::string kAppIdLine = "    meta-data " + A + "name=com.lapline.ads.APP_ID " + A +
                               "value=ca-app-pub-0000000000000000~0000000000";
const std::string kApplicationLine = "  application " + A + "label=@string/app_name " + A +
                                     "icon=@mipmap/app_icon " + A +
                                     "allowBackup=false {http://schemas.android.com/tools}"
                                     "replace=android:allowBackup";

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

TEST_F(ManifestTest, SaveChangesOneValueAndKeepsTheRestOfTheFile) {
    EXPECT_TRUE(
        editor.SaveAndroidManifestData("ca-app-pub-1~2", "android:name='com.lapline.ads.APP_ID'"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "AndroidManifest saved succesfully, Node: "
                             "android:name='com.lapline.ads.APP_ID' Value: ca-app-pub-1~2"));
    EXPECT_EQ(outline(file),
              outlineWith(kAppIdLine, "    meta-data " + A + "name=com.lapline.ads.APP_ID " + A +
                                          "value=ca-app-pub-1~2"));
    // Byte for byte the file it was, with the one value changed.
    std::string expected = original;
    const std::string before = "android:value=\"ca-app-pub-0000000000000000~0000000000\"";
    expected.replace(expected.find(before), before.size(), "android:value=\"ca-app-pub-1~2\"");
    EXPECT_EQ(read(file), expected);
    // Written beside the manifest and renamed over it: nothing else is left in the folder.
    EXPECT_EQ(filesIn(temp.path()), std::vector<fs::path>{"AndroidManifest.xml"});
}

TEST_F(ManifestTest, SaveWithNothingToChangeLeavesTheFileUntouched) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(file, longAgo);
    EXPECT_FALSE(
        editor.SaveAndroidManifestData("enabled", "android:name='com.lapline.ads.AdActivity'"));
    // Never adds the value an entry lacks, nor an entry.
    EXPECT_FALSE(editor.SaveAndroidManifestData("1", "android:name='com.lapline.flag.NO_VALUE'"));
    EXPECT_FALSE(editor.SaveAndroidManifestData("1", "android:name='com.lapline.none'"));
    EXPECT_EQ(fs::last_write_time(file), longAgo);
    expectUntouched();
}

TEST_F(ManifestTest, AddManifestNodeAppendsOneEntryInTheAndroidNamespace) {
    EXPECT_TRUE(editor.AddManifestNode("com.lapline.new", "42"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "AndroidManifest: Created New Node, Name: com.lapline.new Value: 42"));
    auto expected = originalOutline;
    expected.push_back("    meta-data " + A + "name=com.lapline.new " + A + "value=42");
    EXPECT_EQ(outline(file), expected);
    // On a line of its own after the last entry, written as the entries before it are.
    EXPECT_NE(read(file).find(
                  "quoted &amp; kept\" />\n        <meta-data android:name=\"com.lapline.new\" "
                  "android:value=\"42\" />\n    </application>"),
              std::string::npos);

    // Found among the values now; and any value that merely holds the name also counts.
    log.clear();
    const std::string once = read(file);
    EXPECT_FALSE(editor.AddManifestNode("com.lapline.new", "43"));
    EXPECT_FALSE(editor.AddManifestNode("APP_ID", "x"));
    EXPECT_EQ(read(file), once);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ManifestTest, CreatedAttributesDeclareTheAndroidNamespaceWhenTheFileLacksIt) {
    std::ofstream(file)
        << "<manifest package=\"p\">\n  <application>\n  </application>\n</manifest>\n";
    EXPECT_TRUE(editor.AddManifestNode("k", "v"));
    EXPECT_TRUE(editor.AddManifestAttributeNew("debuggable", "false"));
    EXPECT_EQ(outline(file), (std::vector<std::string>{
                                 "manifest {}package=p", "  application " + A + "debuggable=false",
                                 "    meta-data " + A + "name=k " + A + "value=v"}));
    // One level deeper than the application, by the file's own step.
    EXPECT_EQ(read(file),
              "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
              "package=\"p\">\n  <application android:debuggable=\"false\">\n"
              "    <meta-data android:name=\"k\" android:value=\"v\" />\n"
              "  </application>\n</manifest>\n");

    // An application written empty opens for its first entry.
    std::ofstream(file) << "<manifest package=\"p\">\n\t<application label=\"1\"/>\n</manifest>";
    EXPECT_TRUE(editor.AddManifestNode("k", "v"));
    EXPECT_EQ(read(file),
              "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
              "package=\"p\">\n\t<application label=\"1\">\n"
              "\t\t<meta-data android:name=\"k\" android:value=\"v\"/>\n"
              "\t</application>\n</manifest>");
}

TEST_F(ManifestTest, AttributesGetTheAndroidPrefixEvenWhereItIsTheDefaultNamespace) {
    const std::string android = "\"http://schemas.android.com/apk/res/android\"";
    std::ofstream(file) << "<manifest xmlns=" << android << "><application xmlns=\"\"/></manifest>";
    EXPECT_TRUE(editor.AddManifestAttributeNew("debuggable", "false"));
    EXPECT_EQ(read(file), "<manifest xmlns=" + android + " xmlns:android=" + android +
                              "><application xmlns=\"\" android:debuggable=\"false\"/></manifest>");
}

TEST_F(ManifestTest, AFileWithAnUndeclaredPrefixReadsButIsNotEdited) {
    const std::string text =
        "<manifest><application android:label=\"L\">"
        "<meta-data android:name=\"k\" android:value=\"1\"/></application></manifest>";
    std::ofstream(file) << text;
    EXPECT_EQ(editor.GetAndroidManifestPackageName(), "");
    EXPECT_THROW(editor.AddManifestNode("k2", "v"), AndroidManifestError);
    EXPECT_EQ(read(file), text);
}

TEST(ManifestDocumentTest, OneSaveCanTakeOutTheLastEntryAndAddOneInItsPlace) {
    using TovarnSDKSlim::ManifestDocument;
    const std::string head =
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/"
        "android\">\n  <application>\n    <meta-data android:name=\"a\"/>\n";
    const std::string tail = "  </application>\n</manifest>\n";
    ManifestDocument document =
        ManifestDocument::parse(head + "    <meta-data android:name=\"b\"/>\n" + tail, "test");
    ManifestDocument::removeElement(document.first("descendant::meta-data[@android:name='b']"));
    auto* added = document.appendElement(document.first("descendant::application"), "meta-data");
    document.setAndroidAttribute(added, "name", "c");
    EXPECT_EQ(document.toXml(), head + "    <meta-data android:name=\"c\"/>\n" + tail);
}

TEST_F(ManifestTest, AddManifestAttributeNewSkipsANameThatIsPartOfOneThere) {
    EXPECT_TRUE(editor.AddManifestAttributeNew("hardwareAccelerated", "true"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error,
                     "AndroidManifest: Added hardwareAccelerated:true to AndroiodManifest.xml"));
    EXPECT_EQ(outline(file), outlineWith(kApplicationLine,
                                         kApplicationLine + " " + A + "hardwareAccelerated=true"));

    log.clear();
    const std::string once = read(file);
    EXPECT_FALSE(editor.AddManifestAttributeNew("Backup", "true"));
    EXPECT_FALSE(editor.AddManifestAttributeNew("label", "other"));
    EXPECT_EQ(read(file), once);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_THROW(editor.AddManifestAttributeNew("two words", "x"), AndroidManifestError);
    EXPECT_THROW(editor.AddManifestAttributeNew("ok", "bell\a"), AndroidManifestError);
    EXPECT_THROW(editor.AddManifestAttributeNew("ok", "stray \xBE\xBE bytes"),
                 AndroidManifestError);
    EXPECT_EQ(read(file), once);
}

TEST_F(ManifestTest, RemoveManifestAttributeNewTakesEveryMatchingLocalName) {
    EXPECT_FALSE(editor.RemoveManifestAttributeNew("nothing"));
    expectUntouched();
    // "ac" is part of allowBackup and of tools:replace: both go, whatever their namespace.
    EXPECT_TRUE(editor.RemoveManifestAttributeNew("ac"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "AndroidManifest: Removed ac from AndroiodManifest.xml"));
    EXPECT_EQ(outline(file),
              outlineWith(kApplicationLine, "  application " + A + "label=@string/app_name " + A +
                                                "icon=@mipmap/app_icon"));
}

TEST_F(ManifestTest, RemoveManifestAttributeTakesTheActivityAndTheEntryOfThatName) {
    EXPECT_FALSE(editor.RemoveManifestAttribute("com.lapline.none"));
    expectUntouched();
    EXPECT_TRUE(editor.RemoveManifestAttribute("com.lapline.ads.AdActivity"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "AndroidManifest saved succesfully, Removed Attribute: "
                             "com.lapline.ads.AdActivity"));
    auto expected = originalOutline;
    std::erase_if(expected, [](const std::string& line) {
        return line.find("name=com.lapline.ads.AdActivity") != std::string::npos;
    });
    EXPECT_EQ(expected.size(), originalOutline.size() - 2);
    EXPECT_EQ(outline(file), expected);
    EXPECT_NE(read(file).find(
                  "</activity>\n\n        <meta-data android:name=\"com.lapline.ads.APP_ID\""),
              std::string::npos);
}

TEST_F(ManifestTest, AnEntryInsideTheActivityOfTheSameNameGoesWithIt) {
    std::ofstream(file)
        << "<manifest xmlns:android=\""
        << "http://schemas.android.com/apk/res/android"
        << "\"><application><activity android:name=\"a\"><meta-data android:name=\"a\"/>"
           "</activity><meta-data android:name=\"b\"/></application></manifest>";
    EXPECT_TRUE(editor.RemoveManifestAttribute("a"));
    EXPECT_EQ(outline(file), (std::vector<std::string>{"manifest", "  application",
                                                       "    meta-data " + A + "name=b"}));
}

TEST_F(ManifestTest, UpdatePackageNameChangesOnlyToANewNonEmptyName) {
    EXPECT_FALSE(editor.UpdateAndroidManifestPackageName(""));
    EXPECT_FALSE(editor.UpdateAndroidManifestPackageName("com.lapline.fixture"));
    expectUntouched();
    EXPECT_TRUE(editor.UpdateAndroidManifestPackageName("com.lapline.renamed"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error,
                     "AndroidManifest saved succesfully, New PackageName: com.lapline.renamed"));
    EXPECT_EQ(editor.GetAndroidManifestPackageName(), "com.lapline.renamed");
    EXPECT_EQ(outline(file).size(), originalOutline.size());
}

TEST_F(ManifestTest, TheAddOperationsNeedAnApplicationElement) {
    const std::string bare = "<manifest package=\"p\"><uses-sdk/></manifest>";
    std::ofstream(file) << bare;
    EXPECT_THROW(editor.AddManifestNode("k", "v"), AndroidManifestError);
    EXPECT_THROW(editor.AddManifestAttributeNew("k", "v"), AndroidManifestError);
    EXPECT_FALSE(editor.RemoveManifestAttributeNew("k"));  // none to remove from: no change
    EXPECT_EQ(read(file), bare);
}

TEST_F(ManifestTest, UtilsEditsTheProjectsManifestInTheDataFolder) {
    const fs::path appData = temp.path() / "content";
    fs::create_directories(appData / "Plugins" / "Android");
    fs::copy_file(file, appData / "Plugins" / "Android" / "AndroidManifest.xml");
    lapline::folders::setAppData(appData);
    EXPECT_EQ(TovarnSDKSlim::AndroidManifestEditor::ProjectManifest(),
              appData.string() + "/Plugins/Android/AndroidManifest.xml");
    using TovarnSDKSlim::Utils;
    Utils::UpdateAndroidManifestPackageName("com.lapline.project");
    EXPECT_EQ(Utils::GetAndroidManifestPackageName(), "com.lapline.project");
    // The attribute name argument does not matter: the value is read either way.
    EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.lapline.ads.AdActivity'", "x"),
              "enabled");
    lapline::folders::reset();
}

}  // namespace
}  // namespace manifest_test
