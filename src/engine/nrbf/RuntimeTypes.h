#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/NrbfWriter.h"

// The runtime's own types as its formatter writes them: strings and generic lists.
namespace lapline::nrbf {

inline constexpr char kRuntimeLibrary[] =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr char kStringType[] = "System.String";

// "System.Collections.Generic.List`1[[element, its library]]"
std::string listTypeName(std::string_view elementType, std::string_view elementLibrary);

// Builds writer nodes the way the runtime holds such objects: every empty string is one
// shared object, and lists are filled one element at a time from new.
class GraphBuilder {
public:
    NodeRef string(std::string text);
    // A List`1 of strings or of class instances (`element` says which). Its item array has the
    // capacity that adding the items one by one gives (0, 4, 8, 16, ...), its change counter is
    // the number of additions, and lists that never grew share one empty array per element
    // type.
    NodeRef list(const MemberType& element, std::vector<NodeRef> items);
    // The member type that refers to such a list.
    static MemberType listMember(const MemberType& element);

private:
    NodeRef emptyString_;
    std::map<std::string, NodeRef> emptyArrays_;
};

// Visits the items of a List`1 object of a read graph in order: the first `_size` elements of
// its item array, nulls included. False when the object is not shaped like a list, or when
// `visit` returned false to stop.
bool forEachListItem(const Graph& graph, const Object& list,
                     const std::function<bool(const Value&)>& visit);

// Whether a class name is a List`1 of the given element type ("System.String").
bool isListOf(std::string_view className, std::string_view elementType);

}  // namespace lapline::nrbf
