#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace lapline {

namespace {

template <class Member>
const Member* findMember(const std::vector<std::pair<std::string, Member>>& members,
                         std::string_view name) {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [name](const auto& member) { return member.first == name; });
    return it == members.end() ? nullptr : &it->second;
}

}  // namespace

RuntimeType::RuntimeType(std::string module, std::string fullName)
    : module_(std::move(module)), fullName_(std::move(fullName)) {
    const size_t dot = fullName_.rfind('.');
    name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

const RuntimeType::Getter* RuntimeType::staticProperty(std::string_view name) const {
    return findMember(properties_, name);
}

const RuntimeType::Getter* RuntimeType::staticField(std::string_view name) const {
    return findMember(fields_, name);
}

const RuntimeType::Operation* RuntimeType::instanceOperation(std::string_view name) const {
    return findMember(operations_, name);
}

RuntimeType& RuntimeType::property(std::string name, Getter get) {
    properties_.emplace_back(std::move(name), std::move(get));
    return *this;
}

RuntimeType& RuntimeType::addField(std::string name, Getter get) {
    fields_.emplace_back(std::move(name), std::move(get));
    return *this;
}

RuntimeType& RuntimeType::addOperation(std::string name, Operation call) {
    operations_.emplace_back(std::move(name), std::move(call));
    return *this;
}

RuntimeType& RuntimeType::enumMembers(std::initializer_list<std::string_view> names) {
    enumNames_.assign(names.begin(), names.end());
    return *this;
}

TypeRegistry& TypeRegistry::shared() {
    static TypeRegistry registry;
    return registry;
}

RuntimeType& TypeRegistry::add(TypeModule module, std::string fullName) {
    auto& types = modules_.try_emplace(std::string(module.name), Module{module.loadOrder, {}})
                      .first->second.types;
    if (const auto it = types.find(fullName); it != types.end())
        return *it->second;
    RuntimeType& type = types_.emplace_back(std::string(module.name), fullName);
    types.emplace(std::move(fullName), &type);
    return type;
}

std::vector<std::string> TypeRegistry::modules() const {
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& [name, module] : modules_)
        ordered.emplace_back(module.loadOrder, name);
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> names;
    for (auto& entry : ordered)
        names.push_back(std::move(entry.second));
    return names;
}

const RuntimeType* TypeRegistry::find(std::string_view module, std::string_view fullName) const {
    const auto m = modules_.find(module);
    if (m == modules_.end())
        return nullptr;
    const auto t = m->second.types.find(fullName);
    return t == m->second.types.end() ? nullptr : t->second;
}

}  // namespace lapline
