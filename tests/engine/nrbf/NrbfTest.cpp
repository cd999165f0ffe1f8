#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/NrbfWriter.h"
#include "engine/nrbf/RuntimeTypes.h"

namespace {

using namespace lapline::nrbf;

constexpr char kLibrary[] = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A class with one text member and one list of texts.
NodeRef makeThing(GraphBuilder& build, const std::string& name, std::vector<std::string> tags) {
    auto node = std::make_shared<Node>();
    node->typeName = "Game.Thing";
    node->library = kLibrary;
    std::vector<NodeRef> tagNodes;
    for (auto& t : tags)
        tagNodes.push_back(build.string(t));
    node->members = {
        {"name", MemberType::string(), build.string(name)},
        {"tags", GraphBuilder::listMember(MemberType::string()),
         build.list(MemberType::string(), tagNodes)},
    };
    return node;
}

std::vector<std::string> tagsOf(const Graph& g, const Object& thing) {
    std::vector<std::string> tags;
    const Object* list = g.resolve(*thing.member("tags"));
    EXPECT_TRUE(list && isListOf(list->typeName, kStringType));
    EXPECT_TRUE(forEachListItem(g, *list, [&](const Value& v) {
        const Object* s = g.resolve(v);
        tags.push_back(s ? s->text : "<null>");
        return true;
    }));
    return tags;
}

TEST(Nrbf, WhatTheWriterWritesReadsBack) {
    GraphBuilder build;
    auto root = std::make_shared<Node>();
    root->typeName = "Game.Pair";
    root->library = kLibrary;
    root->members = {
        {"first", MemberType::ofClass("Game.Thing", kLibrary),
         makeThing(build, "a", {"x", "", "y"})},
        {"second", MemberType::ofClass("Game.Thing", kLibrary), makeThing(build, "", {})},
        {"count", MemberType::int32(), 42},
    };
    const auto bytes = writeGraph(*root);
    const auto graph = readGraph(bytes);
    ASSERT_TRUE(graph);
    const Object* pair = graph->root();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->typeName, "Game.Pair");
    EXPECT_EQ(graph->libraryOf(*pair), kLibrary);
    EXPECT_EQ(pair->member("count")->integer, 42);
    const Object* first = graph->resolve(*pair->member("first"));
    const Object* second = graph->resolve(*pair->member("second"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(graph->resolve(*first->member("name"))->text, "a");
    EXPECT_EQ(tagsOf(*graph, *first), (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(graph->resolve(*second->member("name"))->text, "");
    EXPECT_TRUE(tagsOf(*graph, *second).empty());
}

TEST(Nrbf, EveryLookUpTakesAnIdExceptOfTheObjectLookedUpLast) {
    GraphBuilder build;
    const NodeRef empty = build.string("");
    auto root = std::make_shared<Node>();
    root->typeName = "Game.Texts";
    root->library = kLibrary;
    root->members = {{"a", MemberType::string(), empty},
                     {"b", MemberType::string(), empty},  // the same object again: no id used
                     {"c", MemberType::string(), build.string("c")},
                     {"d", MemberType::string(), empty},  // known, but not the last: an id goes
                     {"e", MemberType::string(), build.string("e")}};
    const auto graph = readGraph(writeGraph(*root));
    ASSERT_TRUE(graph);
    const Object* texts = graph->root();
    // 1 root, 2 library, 3 "" (a and b), 4 "c", 5 taken by d, 6 "e".
    EXPECT_EQ(texts->member("a")->id, 3);
    EXPECT_EQ(texts->member("b")->id, 3);
    EXPECT_EQ(texts->member("c")->id, 4);
    EXPECT_EQ(texts->member("d")->id, 3);
    EXPECT_EQ(texts->member("e")->id, 6);
}

TEST(Nrbf, NullRunsUseTheShortestRecord) {
    const struct {
        int nulls;
        std::vector<std::uint8_t> tail;  // the array's elements
    } cases[] = {
        {1, {0x0A}},
        {2, {0x0D, 2}},
        {255, {0x0D, 255}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        auto array = std::make_shared<Node>();
        array->kind = Node::Kind::Array;
        array->elementType = MemberType::string();
        array->elements.resize(static_cast<size_t>(c.nulls));
        auto root = std::make_shared<Node>();
        root->typeName = "Game.Holder";
        root->library = kLibrary;
        root->members = {{"items", MemberType::stringArray(), array}};
        const auto bytes = writeGraph(*root);
        ASSERT_GT(bytes.size(), c.tail.size() + 1);
        const std::vector<std::uint8_t> tail(bytes.end() - 1 - static_cast<long>(c.tail.size()),
                                             bytes.end() - 1);
        EXPECT_EQ(tail, c.tail) << c.nulls;
        const auto graph = readGraph(bytes);
        ASSERT_TRUE(graph);
        const Object* items = graph->resolve(*graph->root()->member("items"));
        EXPECT_EQ(items->length, c.nulls);
        EXPECT_TRUE(items->elements.empty());
    }
}

// A stream: the header for root 1, then the given records, then the message end.
std::vector<std::uint8_t> stream(std::vector<std::uint8_t> records, bool end = true) {
    std::vector<std::uint8_t> s = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    for (const std::uint8_t b : records)
        s.push_back(b);
    if (end)
        s.push_back(0x0B);
    return s;
}

TEST(Nrbf, DeclaredNullsTakeNoMemory) {
    // A string array of 2^31 - 1 slots, all of them one null run.
    const auto graph = readGraph(stream({0x11, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F,  //
                                         0x0E, 0xFF, 0xFF, 0xFF, 0x7F}));
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->root()->length, 0x7FFFFFFF);
    EXPECT_TRUE(graph->root()->elements.empty());
}

TEST(Nrbf, MalformedStreamsReadAsNothing) {
    const std::vector<std::uint8_t> okString = {0x06, 1, 0, 0, 0, 2, 'h', 'i'};
    ASSERT_TRUE(readGraph(stream(okString)));
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no message end", stream(okString, false)},
        {"no root object", stream({0x06, 2, 0, 0, 0, 0})},
        {"string past the end", stream({0x06, 1, 0, 0, 0, 0x7F, 'h'})},
        {"length of six 7-bit bytes", stream({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"object id 0", stream({0x06, 0, 0, 0, 0, 0})},
        {"one id twice", stream({0x06, 1, 0, 0, 0, 0, 0x06, 1, 0, 0, 0, 0})},
        {"dangling reference", stream({0x11, 1, 0, 0, 0, 1, 0, 0, 0, 0x09, 9, 0, 0, 0})},
        {"nulls past the length", stream({0x11, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 3})},
        {"negative length", stream({0x11, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge member count", stream({0x04, 1, 0, 0, 0, 1, 'C', 0xFF, 0xFF, 0xFF, 0x7F})},
        {"primitive array past the end", stream({0x0F, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0x08})},
        {"class with an unknown metadata id", stream({0x01, 1, 0, 0, 0, 5, 0, 0, 0})},
        {"unknown record", stream({0x2A})},
        {"a method call", stream({0x15})},
        {"version 2", {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0, 0x0B}},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readGraph(c.bytes)) << c.what;
}

TEST(Nrbf, DeepInlineNestingIsRefused) {
    // Object arrays of one element each, every element the next array written inline.
    auto nested = [](int depth) {
        std::vector<std::uint8_t> records;
        for (int i = 1; i <= depth; ++i) {
            records.insert(records.end(), {0x10, static_cast<std::uint8_t>(i),
                                           static_cast<std::uint8_t>(i >> 8), 0, 0, 1, 0, 0, 0});
        }
        records.insert(records.end(), {0x0A});
        return stream(records);
    };
    EXPECT_TRUE(readGraph(nested(20)));
    EXPECT_FALSE(readGraph(nested(5000)));
}

}  // namespace
