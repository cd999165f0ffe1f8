/*
 * Builds writer nodes for strings and generic lists, and walks the lists found in a read graph.
 * GraphBuilder keeps its empty string and empty arrays between calls, because the writer
 * recognises a repeated object by its node; sharing therefore holds only among nodes from one
 * builder. Building and reading meet in the member names: list() fills _items, _size and _version,
 * and forEachListItem() needs the first two.
 */
#include "engine/nrbf/RuntimeTypes.h"

#include <memory>

namespace lapline::nrbf {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// A string MemberType carries no class name or library, so both helpers supply the runtime's own
// for it.
std::string elementLibrary(const MemberType& element) {
    return element.binaryType == BinaryType::String ? kRuntimeLibrary : element.library;
}

std::string elementName(const MemberType& element) {
    return element.binaryType == BinaryType::String ? kStringType : element.className;
}

}  // namespace

std::string listTypeName(std::string_view elementType, std::string_view library) {
    std::string name(kListPrefix);
    name.append(elementType).append(", ").append(library).append("]]");
    return name;
}

// The comma after the element name marks its end: without that test, asking for "Car" would also
// accept a list of "CarPart".
bool isListOf(std::string_view className, std::string_view elementType) {
    if (!className.starts_with(kListPrefix))
        return false;
    const std::string_view rest = className.substr(kListPrefix.size());
    return rest.starts_with(elementType) && rest.substr(elementType.size()).starts_with(",");
}

NodeRef GraphBuilder::string(std::string text) {
    if (text.empty()) {
        if (!emptyString_) {
            auto empty = std::make_shared<Node>();
            empty->kind = Node::Kind::String;
            emptyString_ = std::move(empty);
        }
        return emptyString_;
    }
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::String;
    node->text = std::move(text);
    return node;
}

MemberType GraphBuilder::listMember(const MemberType& element) {
    return MemberType::systemClass(listTypeName(elementName(element), elementLibrary(element)));
}

NodeRef GraphBuilder::list(const MemberType& element, std::vector<NodeRef> items) {
    const bool ofStrings = element.binaryType == BinaryType::String;
    // Taken before the items are moved into the array below, since both _size and _version need
    // it.
    const auto size = static_cast<std::int32_t>(items.size());

    NodeRef array;
    if (items.empty()) {
        // A reference to the map's slot, so filling it on first use also stores the array for
        // later empty lists.
        NodeRef& shared = emptyArrays_[elementName(element)];
        if (!shared) {
            auto empty = std::make_shared<Node>();
            empty->kind = Node::Kind::Array;
            empty->elementType = element;
            shared = std::move(empty);
        }
        array = shared;
    } else {
        // Doubling from 4 gives 5 items a capacity of 8; the resize then adds three null elements,
        // which become part of the written array.
        size_t capacity = 4;
        while (capacity < items.size())
            capacity *= 2;
        auto filled = std::make_shared<Node>();
        filled->kind = Node::Kind::Array;
        filled->elementType = element;
        filled->elements = std::move(items);
        filled->elements.resize(capacity);
        array = std::move(filled);
    }

    auto list = std::make_shared<Node>();
    list->kind = Node::Kind::Class;
    list->typeName = listTypeName(elementName(element), elementLibrary(element));
    MemberType arrayType = ofStrings
                               ? MemberType::stringArray()
                               : MemberType::ofClass(element.className + "[]", element.library);
    list->members = {
        {"_items", std::move(arrayType), std::move(array)},
        {"_size", MemberType::int32(), size},
        {"_version", MemberType::int32(), size},
    };
    return list;
}

bool forEachListItem(const Graph& graph, const Object& list,
                     const std::function<bool(const Value&)>& visit) {
    const Value* items = list.member("_items");
    const Value* size = list.member("_size");
    if (list.kind != Object::Kind::Class || !items || !size || !size->isInteger())
        return false;
    // A list without an item array is accepted only if it claims no items.
    if (items->kind == Value::Kind::Null)
        return size->integer == 0;
    const Object* array = graph.resolve(*items);
    // A size below the array's length is normal, as the rest is spare capacity; a size above it is
    // rejected before anything is visited.
    if (!array || array->kind != Object::Kind::Array || size->integer < 0 ||
        size->integer > array->length)
        return false;
    // The array keeps its non-null elements by ascending index; the gaps are nulls.
    auto next = array->elements.begin();
    // With elements at 0 and 2 and a size of 3, the visits are the first element, a default Value,
    // then the second element.
    for (std::int64_t i = 0; i < size->integer; ++i) {
        Value item;
        if (next != array->elements.end() && next->first == i)
            item = (next++)->second;
        if (!visit(item))
            return false;
    }
    return true;
}

}  // namespace lapline::nrbf
