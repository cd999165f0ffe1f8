#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace {

using namespace lapline;

struct Item {
    std::string name = "unnamed";
    std::vector<std::string> tags;
    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("name", self.name);
        visit("tags", self.tags);
    }
};

struct Catalog {
    std::string title;
    std::int32_t count = 7;
    float weight = 1.5f;
    bool open = true;
    std::vector<Item> items;
    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("title", self.title);
        visit("count", self.count);
        visit("weight", self.weight);
        visit("open", self.open);
        visit("items", self.items);
    }
};

TEST(JsonRecord, FillsFieldsByNameKeepsDefaultsAndIgnoresOthers) {
    const auto catalog = json_record::parse<Catalog>(
        R"({"extra": {"x": 1}, "title": "Cars", "items": [{"tags": ["a", "b"]}, {"name": "n"}]})");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->title, "Cars");
    EXPECT_EQ(catalog->count, 7);
    EXPECT_FLOAT_EQ(catalog->weight, 1.5f);
    EXPECT_TRUE(catalog->open);
    ASSERT_EQ(catalog->items.size(), 2u);
    EXPECT_EQ(catalog->items[0].name, "unnamed");
    EXPECT_EQ(catalog->items[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(catalog->items[1].name, "n");
}

TEST(JsonRecord, WrongTypesAndBrokenTextFailNamingTheMember) {
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"title": 3})", "title is not a text"},
        {R"({"title": null})", "title is not a text"},
        {R"({"count": 1.5})", "count is not a 32-bit whole number"},
        {R"({"count": 3000000000})", "count is not a 32-bit whole number"},
        {R"({"weight": "heavy"})", "weight is not a number"},
        {R"({"open": 1})", "open is not true or false"},
        {R"({"items": {}})", "items is not an array"},
        {R"({"items": [{"tags": ["a", 2]}]})", "items[0].tags[1] is not a text"},
        {R"({"items": [7]})", "items[0] is not an object"},
        {R"([1, 2])", "the document is not an object"},
        {R"({"title": "unfinished)", "the text is not JSON"},
        {"\x01\x02garbage", "the text is not JSON"},
        {"", "the text is not JSON"},
        {R"({"weight": 1e400})", "the text holds a number out of range"},
        {deep.c_str(), "the text nests arrays and objects more than 32 deep"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(json_record::parse<Catalog>(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
}

TEST(JsonRecord, ReadOverKeepsTheRecordOnFailure) {
    Catalog catalog;
    catalog.title = "kept";
    EXPECT_FALSE(json_record::readOver(R"({"count": 2, "title": false})", catalog));
    EXPECT_EQ(catalog.title, "kept");
    EXPECT_EQ(catalog.count, 7);
    EXPECT_TRUE(json_record::readOver(R"({"count": 2})", catalog));
    EXPECT_EQ(catalog.title, "kept");
    EXPECT_EQ(catalog.count, 2);
}

TEST(JsonRecord, WritesMembersInDeclarationOrder) {
    Catalog catalog;
    catalog.items.push_back({"car", {"red"}});
    EXPECT_EQ(json_record::toJson(catalog).dump(),
              R"({"title":"","count":7,"weight":1.5,"open":true,)"
              R"("items":[{"name":"car","tags":["red"]}]})");
}

TEST(JsonRecord, DeepNestingIsRefusedWithoutCrashing) {
    const std::string deep =
        "{\"items\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(json_record::parse<Catalog>(deep));
}

}  // namespace
