#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/ResourceObjects.h"
#include "sdk/diagnostics/StackFrameInfo.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

lapline::SceneObject* Utils::InstantiateResourcesObject(const ResourcesObject& i_Object) {
    lapline::World* world = lapline::World::currentOrNull();
    lapline::SceneObject* made =
        world ? lapline::resources::instantiateObject(*world, i_Object.Path()) : nullptr;
    if (!made)
        lapline::log::error("Utils-InstantiateResourcesObject: no resource object at " +
                            i_Object.Path());
    return made;
}

void Utils::SetVertexColor(lapline::Color i_Color, lapline::Mesh& i_Mesh) {
    i_Mesh.colors.assign(i_Mesh.vertices.size(), i_Color);
    i_Mesh.changed();  // a mesh already drawn is uploaded again
}

int Utils::GetEnumLength(const lapline::RuntimeType& i_Enum) {
    return static_cast<int>(i_Enum.enumNames().size());
}

void Utils::logUnregisteredEnum(const std::string& i_Name) {
    lapline::log::error("Utils-GetEnumLength: " + i_Name + " has no registered member names");
}

void Utils::QuitApplication() {
    if (lapline::World* world = lapline::World::currentOrNull())
        world->quit();
}

std::string Utils::GetFuncName(const lapline::SourceLocation& i_Caller) {
    return ExceptionExtensions::StackFrameInfo::FromSourceLocation(i_Caller).MethodName;
}

}  // namespace TovarnSDKSlim
