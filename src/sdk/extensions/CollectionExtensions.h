#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "sdk/extensions/Absence.h"

// Helpers on collections of pointers, references and handles; "absent" is the plain
// reference test (detail::isUnset). A type to exclude is a template parameter, tested against
// the run-time type of what a value points at; void excludes nothing.
namespace TovarnSDKSlim::ExtensionMethods {

namespace detail {
template <class C, class V>
concept Collection = std::ranges::range<C> && requires(C& c, const V& v) {
    c.insert(c.end(), v);
};

// The running engine's generator for these helpers (a fixed-seed one when no engine runs).
lapline::Random& engineRandom();
}  // namespace detail

// Adds the value unless it is absent or of the type Exclude (or derived from it).
template <class Exclude = void, class C, class V>
requires detail::Collection<C, V>
void AddIfNotNull(C& i_List, const V& i_Value) {
    if (detail::isUnset(i_Value) || detail::isOfType<Exclude>(i_Value))
        return;
    i_List.insert(i_List.end(), i_Value);
}

// Keyed insertion into a sorted list: the first free key from i_KeyOrder on, searching no
// further than 9999; a key of 10000 or more is taken as it is. Nothing happens for an absent
// or excluded value or one the list already holds. Throws std::invalid_argument when the key
// it ends on is taken.
template <class Exclude = void, class V>
void AddIfNotNull(std::map<int, V>& i_List, const V& i_Value, int i_KeyOrder = 0) {
    if (detail::isUnset(i_Value) || detail::isOfType<Exclude>(i_Value))
        return;
    if (std::any_of(i_List.begin(), i_List.end(),
                    [&](const auto& entry) { return entry.second == i_Value; }))
        return;
    int key = i_KeyOrder;
    while (key < 9999 && i_List.contains(key))
        ++key;
    if (!i_List.emplace(key, i_Value).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::to_string(key));
}

// Adds the value unless it is absent or already there.
template <class C, class V>
requires detail::Collection<C, V>
void AddIfNotExists(C& i_List, const V& i_Value) {
    if (detail::isUnset(i_Value) ||
        std::find(i_List.begin(), i_List.end(), i_Value) != i_List.end())
        return;
    i_List.insert(i_List.end(), i_Value);
}

// Removes the first occurrence of a present value.
template <class C, class V>
requires detail::Collection<C, V>
void RemoveIfNotNull(C& i_List, const V& i_Value) {
    if (detail::isUnset(i_Value))
        return;
    if (auto found = std::find(i_List.begin(), i_List.end(), i_Value); found != i_List.end())
        i_List.erase(found);
}

// Removes the value's entry with the lowest key; an absent list or value changes nothing.
template <class V>
void RemoveIfNotNull(std::map<int, V>* i_List, const V& i_Value) {
    if (!i_List || detail::isUnset(i_Value))
        return;
    auto found = std::find_if(i_List->begin(), i_List->end(),
                              [&](const auto& e) { return e.second == i_Value; });
    if (found != i_List->end())
        i_List->erase(found);
}

// Whether a present element equals the item; false for an absent item.
template <std::ranges::range R, class T>
bool Contains(const R& i_Array, const T& i_Item) {
    if (detail::isUnset(i_Item))
        return false;
    return std::any_of(std::begin(i_Array), std::end(i_Array),
                       [&](const auto& e) { return !detail::isUnset(e) && e == i_Item; });
}
template <std::ranges::range R, class T>
bool Contains(const R* i_Array, const T& i_Item) {
    return i_Array != nullptr && Contains(*i_Array, i_Item);
}

template <class L, class T>
void EnQueue(L& i_List, T&& i_Item) {
    i_List.push_back(std::forward<T>(i_Item));
}

// Removes and returns the first element; an empty value (nullptr) for an empty list.
template <class L>
typename L::value_type DeQueue(L& i_List) {
    if (i_List.empty())
        return {};
    auto first = std::move(i_List.front());
    i_List.erase(i_List.begin());
    return first;
}

// The element at the index; an empty value outside 0..count-1.
template <class L>
typename L::value_type GetItem(const L& i_List, int i_Index) {
    if (i_Index < 0 || static_cast<size_t>(i_Index) >= i_List.size())
        return {};
    return i_List[static_cast<size_t>(i_Index)];
}

// Throws std::out_of_range for an empty list.
template <class L>
const typename L::value_type& GetRandomItem(const L& i_List) {
    if (i_List.empty())
        throw std::out_of_range("GetRandomItem needs a non-empty list");
    const int index = detail::engineRandom().range(0, static_cast<int>(i_List.size()));
    return i_List[static_cast<size_t>(index)];
}

// Throws std::out_of_range for an index outside the list.
template <class L>
void Swap(L& list, int i, int j) {
    using std::swap;
    swap(list.at(static_cast<size_t>(i)), list.at(static_cast<size_t>(j)));
}

// Each position i, in order, takes the element of a position drawn from i..count-1.
template <class L>
void Shuffle(L& i_List) {
    const int count = static_cast<int>(i_List.size());
    for (int i = 0; i < count; ++i)
        Swap(i_List, i, detail::engineRandom().range(i, count));
}

}  // namespace TovarnSDKSlim::ExtensionMethods
