#pragma once

#include <any>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/TypeName.h"

namespace lapline {

// A group of types looked up together, like a loaded library; look-ups walk the modules by
// load order.
struct TypeModule {
    std::string_view name;
    int loadOrder = 0;
};

namespace modules {
inline constexpr TypeModule Engine{"Lapline.Engine", 0};
inline constexpr TypeModule Toolkit{"TovarnSDKSlim", 100};
inline constexpr TypeModule Game{"Lapline.Game", 200};
}  // namespace modules

// What C++ does not keep at run time: a type's name, its static members readable by name,
// its no-argument operations callable by name, an enumeration's member names. A type
// registers what others may look up, beside its declaration:
//
//     inline const auto& ConstantsType = lapline::TypeRegistry::shared()
//         .add<Constants>(lapline::modules::Toolkit)
//         .field("k_None", &Constants::k_None);
//
// Values travel as std::any (empty: absent). Main thread only after start-up.
class RuntimeType {
public:
    using Getter = std::function<std::any()>;
    // Called on a target object; throws std::invalid_argument when the target is empty or
    // not of this type.
    using Operation = std::function<std::any(const std::any& target)>;

    RuntimeType(std::string module, std::string fullName);

    const std::string& module() const { return module_; }
    // "TovarnSDKSlim.Constants"
    const std::string& fullName() const { return fullName_; }
    // "Constants"
    const std::string& name() const { return name_; }

    // The first member of that exact name, or nullptr.
    const Getter* staticProperty(std::string_view name) const;
    const Getter* staticField(std::string_view name) const;
    const Operation* instanceOperation(std::string_view name) const;

    // Every member name, also names that share a value.
    const std::vector<std::string>& enumNames() const { return enumNames_; }

    // --- registration ---
    RuntimeType& property(std::string name, Getter get);
    // Read at each look-up, so a look-up sees the current value.
    template <class V>
    RuntimeType& field(std::string name, const V* address);
    template <std::size_t N>
    RuntimeType& field(std::string name, const char (*address)[N]) {
        return addField(std::move(name), [address] { return std::any(std::string(*address)); });
    }
    // A member function taking no arguments, const or not.
    template <class T, class Function>
    RuntimeType& operation(std::string name, Function T::*member);
    RuntimeType& enumMembers(std::initializer_list<std::string_view> names);

private:
    template <class T>
    static T& targetOf(const std::any& target, const std::string& operation);
    RuntimeType& addField(std::string name, Getter get);
    RuntimeType& addOperation(std::string name, Operation call);

    std::string module_;
    std::string fullName_;
    std::string name_;
    std::vector<std::pair<std::string, Getter>> properties_;
    std::vector<std::pair<std::string, Getter>> fields_;
    std::vector<std::pair<std::string, Operation>> operations_;
    std::vector<std::string> enumNames_;
};

class TypeRegistry {
public:
    static TypeRegistry& shared();

    // The type of that full name in that module, made on first registration; a second
    // registration adds to it.
    RuntimeType& add(TypeModule module, std::string fullName);
    template <class T>
    RuntimeType& add(TypeModule module) {
        RuntimeType& type = add(module, typeName<T>());
        byCppType_[typeid(T)] = &type;
        return type;
    }

    // Module names, by load order (then name).
    std::vector<std::string> modules() const;
    const RuntimeType* find(std::string_view module, std::string_view fullName) const;
    template <class T>
    const RuntimeType* find() const {
        const auto it = byCppType_.find(typeid(T));
        return it == byCppType_.end() ? nullptr : it->second;
    }

private:
    struct Module {
        int loadOrder;
        std::map<std::string, RuntimeType*, std::less<>> types;
    };
    std::map<std::string, Module, std::less<>> modules_;
    std::deque<RuntimeType> types_;  // stable addresses
    std::map<std::type_index, const RuntimeType*> byCppType_;
};

template <class V>
RuntimeType& RuntimeType::field(std::string name, const V* address) {
    return addField(std::move(name), [address] { return std::any(*address); });
}

template <class T>
T& RuntimeType::targetOf(const std::any& target, const std::string& operation) {
    T* const* object = std::any_cast<T*>(&target);
    if (!object || !*object)
        throw std::invalid_argument("no " + typeName<T>() + " to call " + operation + " on");
    return **object;
}

template <class T, class Function>
RuntimeType& RuntimeType::operation(std::string name, Function T::*member) {
    static_assert(std::is_function_v<Function>, "an operation is a member function");
    return addOperation(name, [member, name](const std::any& target) -> std::any {
        T& object = targetOf<T>(target, name);
        if constexpr (std::is_void_v<std::invoke_result_t<Function T::*, T&>>) {
            std::invoke(member, object);
            return {};
        } else {
            return std::invoke(member, object);
        }
    });
}

}  // namespace lapline
