#include "engine/nrbf/NrbfGraph.h"

#include <algorithm>

namespace lapline::nrbf {

bool Value::isInteger() const {
    if (kind != Kind::Primitive)
        return false;
    switch (primitive) {
        case PrimitiveType::Double:
        case PrimitiveType::Single:
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return false;
        default:
            return true;
    }
}

const Value* Object::member(std::string_view name) const {
    if (!memberNames)
        return nullptr;
    for (size_t i = 0; i < memberNames->size() && i < memberValues.size(); ++i) {
        if ((*memberNames)[i] == name)
            return &memberValues[i];
    }
    return nullptr;
}

Value Object::element(std::int32_t index) const {
    const auto found = std::lower_bound(elements.begin(), elements.end(), index,
                                        [](const auto& e, std::int32_t i) { return e.first < i; });
    return found != elements.end() && found->first == index ? found->second : Value{};
}

const Object* Graph::find(std::int32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

const Object* Graph::resolve(const Value& value) const {
    return value.kind == Value::Kind::Reference ? find(value.id) : nullptr;
}

std::string_view Graph::libraryOf(const Object& object) const {
    const auto found = libraries.find(object.libraryId);
    return found == libraries.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace lapline::nrbf
