#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lapline::services {

// A value of an event parameter, stored with its type.
using EventValue = std::variant<std::string, std::int64_t, std::int32_t, double>;

// A text-keyed map that keeps its entries in the order they were added, as the services
// receive them. Maps of event parameters hold a handful of entries, so look-ups are linear.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries)
            add(e.first, e.second);
    }

    // False, and no change, when the key is already present.
    bool add(std::string key, V value) {
        if (contains(key))
            return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const V* find(std::string_view key) const {
        for (const auto& e : entries_) {
            if (e.first == key)
                return &e.second;
        }
        return nullptr;
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<Entry> entries_;
};

using ParameterMap = OrderedMap<EventValue>;
using TextMap = OrderedMap<std::string>;

}  // namespace lapline::services
