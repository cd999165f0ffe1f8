#pragma once

#include <memory>
#include <string>

namespace lapline {

class Object;

// Shared by an engine object and every reference to it; cleared when the object is
// destroyed, so references read as absent instead of dangling.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything that lives in a scene (scene objects and components).
class Object {
public:
    Object();
    // A copy is a new object with a life of its own (see ObjectCopy.h for template copies).
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // False once destroyed; the memory itself is released at the end of the frame.
    bool alive() const { return token_->object != nullptr; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    virtual const std::string& name() const = 0;
    // The kind of object, such as "SceneObject" or a component's class name.
    virtual std::string kindName() const = 0;
    // The engine's text form: the name followed by the kind, "Car (SceneObject)".
    std::string toString() const;

protected:
    friend class World;
    void markDestroyed() { token_->object = nullptr; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace lapline
