#include "engine/core/Object.h"

#include "engine/core/ObjectCopy.h"

namespace lapline {

Object::Object() : token_(std::make_shared<LifeToken>()) {
    token_->object = this;
}

Object::Object(const Object& source) : token_(detail::tokenForCopyOf(source)) {
    token_->object = this;
}

Object::~Object() {
    if (token_->object == this)
        token_->object = nullptr;
}

std::string Object::toString() const {
    return name() + " (" + kindName() + ")";
}

}  // namespace lapline
