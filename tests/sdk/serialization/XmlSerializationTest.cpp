/*
 * Sends records to XML and back, in memory and through files, and checks what comes out. CarSave
 * and Wheel are the records: their serialMembers tuples decide which fields travel, and their
 * defaulted equality lets one comparison cover a whole trip. The in-memory tests hand strings or
 * bytes straight to the XML functions, while the XmlFiles fixture first points the shared folder
 * settings at a temporary directory and resets them afterwards. Absent input gives an absent
 * result, malformed input throws FormatError, and a folder that cannot be made throws IoError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/Folders.h"
#include "sdk/serialization/FileExtensions.h"
#include "sdk/serialization/XmlSerializationExtensions.h"
#include "support/TempDir.h"

namespace {

using namespace XmlSerializationExtensions;
using Serialization::FormatError;
using Serialization::IoError;
using Serialization::member;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The values leave gaps, so code that took the position of a name (0 or 1) for its value could not
// give back 7.
enum class Paint { Matte = 1, Metallic = 7 };

// Serves both as a single member and as a list element of CarSave. The default grip is not zero,
// so a kept default can be told from a zeroed field.
struct Wheel {
    std::string name;
    float grip = 1.0f;
    static constexpr auto serialMembers() {
        return std::tuple{member("name", &Wheel::name), member("grip", &Wheel::grip)};
    }
    friend bool operator==(const Wheel&, const Wheel&) = default;
};

// A new field must also be added to serialMembers. Otherwise the round trip drops it, and the
// comparison fails once a test gives it a value other than its default.
struct CarSave {
    std::string carName;
    int price = 0;
    std::int64_t distance = 0;
    double best = 0;
    bool bought = false;
    Paint paint = Paint::Matte;
    Serialization::Guid id;
    lapline::Vec3 spawn;
    lapline::Color tint;
    std::optional<int> lap;
    std::vector<int> laps;
    std::vector<std::string> tags;
    std::vector<Wheel> wheels;
    Wheel spare;
    int notSaved = 0;  // not declared, so the XML form does not carry it
    static constexpr auto serialMembers() {
        return std::tuple{member("carName", &CarSave::carName),
                          member("price", &CarSave::price),
                          member("distance", &CarSave::distance),
                          member("best", &CarSave::best),
                          member("bought", &CarSave::bought),
                          member("paint", &CarSave::paint),
                          member("id", &CarSave::id),
                          member("spawn", &CarSave::spawn),
                          member("tint", &CarSave::tint),
                          member("lap", &CarSave::lap),
                          member("laps", &CarSave::laps),
                          member("tags", &CarSave::tags),
                          member("wheels", &CarSave::wheels),
                          member("spare", &CarSave::spare)};
    }
    // Compares notSaved too, although the XML does not carry it, so a test that sets it must put
    // it back before comparing.
    friend bool operator==(const CarSave&, const CarSave&) = default;
};

// The id is new on each call, so two sample cars are not equal. A test has to keep the car it
// saved and compare with that one.
CarSave sampleCar() {
    CarSave car;
    // The outer spaces must not be trimmed and the markup characters need escaping. A raw \r\n
    // would be read back as a single \n, as XML parsers normalise line ends. The last two
    // characters are U+20AC, one UTF-16 unit, and U+1D11E, which needs a surrogate pair.
    car.carName = "  Red <Fox> & \"Co\" 'x'\r\n\tlap \xE2\x82\xAC \xF0\x9D\x84\x9E ";
    // The lowest int, written as a subtraction because 2147483648 does not fit an int literal.
    car.price = -2147483647 - 1;
    // This is 2^53 + 1, which a double cannot hold: a detour through double would give
    // 9007199254740992.
    car.distance = 9007199254740993;
    // Has no exact binary form, so it returns as the same double only if enough digits are
    // written.
    car.best = 0.1;
    car.bought = true;
    car.paint = Paint::Metallic;
    car.id = Serialization::Guid::newGuid();
    // The last two are the lowest finite float and the smallest subnormal one, the ends where
    // short or fixed formatting loses the value.
    car.spawn = {0.1f, -3.4028235e38f, 1e-45f};
    car.tint = {0.25f, 0.5f, 0.75f, 1.0f};
    car.lap = 3;
    car.laps = {1, 2, 3};
    // The empty entry must stay an entry and the spaces around a must survive, or the list comes
    // back different.
    car.tags = {"", " a ", "b"};
    car.wheels = {{"front", 0.9f}, {"rear", 1.1f}};
    car.spare = {"spare", 0.5f};
    return car;
}

// Writes start tags only: nested(2) gives <CarSave><spare><spare>.
std::string nested(int depth) {
    std::string s = "<CarSave>";
    for (int i = 0; i < depth; ++i)
        s += "<spare>";
    return s;
}

TEST(XmlInMemory, TextRoundTripKeepsEveryCarriedMember) {
    CarSave car = sampleCar();
    car.notSaved = 42;
    const auto back = XMLDeserialize_ToObject<CarSave>(XMLSerialize_ToString(car));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->notSaved, 0);
    // Equality includes notSaved, so the 42 has to go before the whole records are compared.
    car.notSaved = 0;
    EXPECT_EQ(*back, car);
}

TEST(XmlInMemory, BytesAreUtf16LittleEndianWithMark) {
    const CarSave car = sampleCar();
    const Bytes bytes = XMLSerialize_ToArray(car);
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-16\"?><CarSave>";
    // The mark takes 2 bytes and the 48 characters of decl take 2 each, 98 in all. Being an
    // ASSERT, it stops the test before the loop could read past the end.
    ASSERT_GT(bytes.size(), 2 + decl.size() * 2);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    for (size_t i = 0; i < decl.size(); ++i) {
        // Character i starts at offset 2 + 2i, low byte first. For i = 1 the question mark is at 4
        // and its zero high byte at 5.
        EXPECT_EQ(bytes[2 + 2 * i], static_cast<std::uint8_t>(decl[i])) << i;
        EXPECT_EQ(bytes[3 + 2 * i], 0) << i;
    }
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(bytes), car);

    // The text is the same characters, the mark included.
    const std::string text = XMLSerialize_ToString(car);
    // EF BB BF is the UTF-8 form of the same mark, so the string holds UTF-8 although its
    // declaration names utf-16.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF" + decl));
    EXPECT_EQ(text, Serialization::TextEncoding::decodeUtf16(bytes, false));
}

TEST(XmlInMemory, AbsentAndEmptyGiveAbsent) {
    const CarSave* none = nullptr;
    EXPECT_EQ(XMLSerialize_ToString(none), std::nullopt);
    EXPECT_EQ(XMLSerialize_ToArray(none), std::nullopt);
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(std::nullopt), std::nullopt);
    // An empty string counts as absent, whereas one of white space only is malformed, as the cases
    // further down show.
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(""), std::nullopt);
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(Bytes{}), std::nullopt);
}

TEST(XmlInMemory, ReadsOtherEncodingsAndPartialRecords) {
    const auto plain = XMLDeserialize_ToObject<CarSave>("<CarSave><price>5</price></CarSave>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->price, 5);
    EXPECT_EQ(plain->spare.grip, 1.0f) << "missing members keep their defaults";
    EXPECT_EQ(plain->lap, std::nullopt);

    // The unknown element has a child of its own, so the reader must skip the whole subtree and
    // not just one tag.
    const std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<CarSave><carName>\xC3\xA9</carName><unknown><x>1</x></unknown></CarSave>";
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(Bytes(utf8.begin(), utf8.end()))->carName,
              "\xC3\xA9");
    EXPECT_EQ(XMLDeserialize_ToObject<CarSave>(utf8)->carName, "\xC3\xA9")
        << "the text form is UTF-16 whatever its declaration says";

    // A big-endian mark followed by <CarSave/>, high byte first. A root without members still
    // gives a record, not an absent result.
    const Bytes bigEndian = {0xFE, 0xFF, 0,   '<', 0,   'C', 0,   'a', 0,   'r', 0,
                             'S',  0,    'a', 0,   'v', 0,   'e', 0,   '/', 0,   '>'};
    EXPECT_TRUE(XMLDeserialize_ToObject<CarSave>(bigEndian));
}

TEST(XmlInMemory, EmptyOptionalIsLeftOut) {
    CarSave car;
    EXPECT_EQ(XMLSerialize_ToString(car).find("<lap>"), std::string::npos);
    // Presence decides, not the value: an optional that holds 0 is written.
    car.lap = 0;
    EXPECT_NE(XMLSerialize_ToString(car).find("<lap>0</lap>"), std::string::npos);
}

TEST(XmlInMemory, TextThatXmlCannotCarryIsRefusedOnWrite) {
    // XML 1.0 has no way to write U+0007 or U+0000, and C3 opens a two-byte UTF-8 sequence that
    // never ends. The explicit length 4 keeps the NUL, where the plain constructor would stop
    // before it.
    for (const std::string& bad :
         {std::string("bell\x07"), std::string("nul\0", 4), std::string("bad utf-8 \xC3")}) {
        CarSave car;
        car.carName = bad;
        EXPECT_THROW(XMLSerialize_ToString(car), FormatError) << bad;
    }
}

TEST(XmlInMemory, MalformedInputRaisesFormatError) {
    // Each pair is a label for the failure message and the text. The price 99999999999 is above
    // the int maximum of 2147483647. Declared entities are refused like the undeclared one, even
    // where they stand for a single x. In the expansion case a is 10 characters and five levels
    // multiply by 8, so f is 327680 and ten of them would make 3276800 characters.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", "<CarSave><price>1</price>"},
        {"mismatched tags", "<CarSave><price>1</bought></CarSave>"},
        {"plain text", "just text"},
        {"white space only", "   "},
        {"another root", "<Wheel><name>x</name></Wheel>"},
        {"number that is not", "<CarSave><price>12abc</price></CarSave>"},
        {"number out of range", "<CarSave><price>99999999999</price></CarSave>"},
        {"flag that is not", "<CarSave><bought>yes</bought></CarSave>"},
        {"GUID that is not", "<CarSave><id>1234</id></CarSave>"},
        {"undefined entity", "<CarSave><carName>&nope;</carName></CarSave>"},
        {"internal entity",
         "<!DOCTYPE CarSave [<!ENTITY e \"x\">]><CarSave><carName>&e;</carName></CarSave>"},
        {"external entity",
         "<!DOCTYPE CarSave [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
         "<CarSave><carName>&e;</carName></CarSave>"},
        {"entity expansion bomb",
         "<!DOCTYPE CarSave [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
         "<CarSave><carName>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</carName></CarSave>"},
        {"nesting too deep", nested(300)},
    };
    for (const auto& [name, xml] : cases) {
        EXPECT_THROW(XMLDeserialize_ToObject<CarSave>(xml), FormatError) << name;
        // The same characters without a mark, so the byte overload must refuse them as well.
        const Bytes utf8(xml.begin(), xml.end());
        EXPECT_THROW(XMLDeserialize_ToObject<CarSave>(utf8), FormatError) << name;
    }
    // After the mark come three bytes, one and a half UTF-16 units.
    EXPECT_THROW(XMLDeserialize_ToObject<CarSave>(Bytes{0xFF, 0xFE, '<', 0, 'C'}), FormatError);
    EXPECT_THROW(XMLDeserialize_ToObject<CarSave>(Bytes{0x00, 0xFF, 0x13, 0x80}), FormatError);
}

// The folder settings are shared by the whole process, so each test sets them before its first
// save and clears them at the end. The two roots are separate folders, which makes a save to the
// wrong one visible.
class XmlFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(persistent());
        fs::create_directories(content());
        lapline::folders::setPersistentData(persistent());
        lapline::folders::setAppData(content());
    }
    void TearDown() override { lapline::folders::reset(); }

    fs::path persistent() const { return dir.path() / "data"; }
    fs::path content() const { return dir.path() / "content"; }

    // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an
    // empty string.
    static std::string readAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists subfolders as well as files. The order is unspecified, so compare the result only when
    // at most one name is expected.
    static std::vector<std::string> filesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    lapline::test::TempDir dir;
};

TEST_F(XmlFiles, PersistentFormsWriteIndentedUtf8AndReadBack) {
    const CarSave car = sampleCar();
    // Saving takes the folder and then the name, loading takes the name and then the folder. Both
    // are text, so a swap still compiles.
    XMLSerialize_AndSaveToPersistentDataPath(car, "saves/cars", "car.xml");
    const fs::path file = persistent() / "saves" / "cars" / "car.xml";
    ASSERT_TRUE(fs::is_regular_file(file));
    const std::string text = readAll(file);
    // Unlike the in-memory form, the file has no mark, declares utf-8, and is indented by two
    // spaces.
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CarSave>\n  <"));
    EXPECT_EQ(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("car.xml", "saves/cars"), car);
    EXPECT_EQ(XMLDeserialize_AndLoadFrom<CarSave>(file), car);

    XMLSerialize_AndSaveToPersistentDataPath(car, "", "top.xml");
    EXPECT_EQ(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("top.xml", ""), car);
}

TEST_F(XmlFiles, DataPathFormsUseTheApplicationDataFolder) {
    const CarSave car = sampleCar();
    XMLSerialize_AndSaveToDataPath(car, "tuning", "car.xml");
    EXPECT_TRUE(fs::is_regular_file(content() / "tuning" / "car.xml"));
    EXPECT_EQ(XMLDeserialize_AndLoadFromDataPath<CarSave>("car.xml", "tuning"), car);
    // The load looks under its own root only and does not fall back to the application data
    // folder.
    EXPECT_EQ(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("car.xml", "tuning"),
              std::nullopt);
}

TEST_F(XmlFiles, AbsentObjectEmptyNameOrMissingFileDoNothing) {
    const CarSave* none = nullptr;
    XMLSerialize_AndSaveToPersistentDataPath(none, "x", "a.xml");
    XMLSerialize_AndSaveToPersistentDataPath(sampleCar(), "x", "");
    XMLSerialize_AndSaveTo(sampleCar(), "");
    // Not even the folder x may appear, since the listing would include it.
    EXPECT_TRUE(filesIn(persistent()).empty());
    EXPECT_EQ(XMLDeserialize_AndLoadFrom<CarSave>(""), std::nullopt);
    EXPECT_EQ(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("", "x"), std::nullopt);
    EXPECT_EQ(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("missing.xml", "x"),
              std::nullopt);
}

TEST_F(XmlFiles, FailedSaveLeavesTheOldFileWhole) {
    const CarSave good = sampleCar();
    XMLSerialize_AndSaveToPersistentDataPath(good, "", "car.xml");
    const std::string before = readAll(persistent() / "car.xml");

    CarSave bad = good;
    // The bad character sits in the last wheel, so a writer that went straight to the target would
    // have overwritten much of the old file before failing.
    bad.wheels.push_back({"cannot be written \x01", 1});
    EXPECT_THROW(XMLSerialize_AndSaveToPersistentDataPath(bad, "", "car.xml"), FormatError);
    EXPECT_EQ(readAll(persistent() / "car.xml"), before);
    // One name means that the failed save left no partial file beside the old one.
    EXPECT_EQ(filesIn(persistent()), std::vector<std::string>{"car.xml"});
}

TEST_F(XmlFiles, ASaveKeepsTheAccessRightsOfTheFileItReplaces) {
    XMLSerialize_AndSaveToPersistentDataPath(sampleCar(), "", "car.xml");
    const fs::path file = persistent() / "car.xml";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    XMLSerialize_AndSaveToPersistentDataPath(sampleCar(), "", "car.xml");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(XmlFiles, BadFilesRaiseToTheCaller) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(persistent() / "broken.xml") << "<CarSave><price>1</pri";
    EXPECT_THROW(XMLDeserialize_AndLoadFromPersistentDataPath<CarSave>("broken.xml", ""),
                 FormatError);

    fs::create_directories(persistent() / "blocked");
    // A regular file stands where the save needs a folder, so the folder cannot be made.
    std::ofstream(persistent() / "blocked" / "file") << "x";
    EXPECT_THROW(XMLSerialize_AndSaveToPersistentDataPath(sampleCar(), "blocked/file", "a.xml"),
                 IoError);
}

TEST_F(XmlFiles, CreateDirectoryIfNotExistsMakesTheFoldersOfAFilePath) {
    // Neither an empty path nor a bare name has a parent folder, so there is nothing to make.
    FileExtensions::CreateDirectoryIfNotExists("");
    FileExtensions::CreateDirectoryIfNotExists("bare-name.xml");
    EXPECT_FALSE(fs::exists("bare-name.xml"));

    const fs::path file = dir.path() / "a" / "b" / "c.xml";
    FileExtensions::CreateDirectoryIfNotExists(file);
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    EXPECT_FALSE(fs::exists(file));
    FileExtensions::CreateDirectoryIfNotExists(file);  // already there

    // Joining with an empty name adds a trailing separator. The file name part is then empty and d
    // itself counts as the folder.
    FileExtensions::CreateDirectoryIfNotExists(dir.path() / "d" / "");
    EXPECT_TRUE(fs::is_directory(dir.path() / "d"));
}

}  // namespace
