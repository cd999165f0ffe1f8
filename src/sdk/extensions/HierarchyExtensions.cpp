#include "sdk/extensions/HierarchyExtensions.h"

namespace TovarnSDKSlim::ExtensionMethods {

lapline::Transform* FindDeepChild(const lapline::Transform* aParent, std::string_view aName) {
    if (!aParent || !aParent->alive())
        return nullptr;
    if (lapline::Transform* direct = aParent->find(aName))
        return direct;
    for (const lapline::Transform* child : aParent->children()) {
        if (lapline::Transform* found = FindDeepChild(child, aName))
            return found;
    }
    return nullptr;
}

lapline::Transform* Search(lapline::Transform* i_Target, std::string_view i_Name) {
    if (!i_Target || !i_Target->alive())
        return nullptr;
    if (i_Target->name() == i_Name)
        return i_Target;
    for (lapline::Transform* child : i_Target->children()) {
        if (lapline::Transform* found = Search(child, i_Name))
            return found;
    }
    return nullptr;
}

lapline::Transform* FindParentThatHasChild(lapline::Transform* i_Parent, std::string_view i_Name,
                                           int i_Deep) {
    if (!i_Parent || !i_Parent->alive())
        return nullptr;
    lapline::Transform* current = i_Parent;
    for (int step = 1;; ++step) {
        if (FindDeepChild(current, i_Name))
            return current;
        if (step >= i_Deep || !current->parent())
            return current;
        current = current->parent();
    }
}

}  // namespace TovarnSDKSlim::ExtensionMethods
