/*
 * Runs the life of scene objects: creation, copying, activation, scene loading and destruction.
 * New components pass through componentAttached to create and enable, which queue them for
 * starting; while loading_ is set they gather in deferredCreate_ until the scene is built.
 * Destruction disables, cancels tasks, calls the hooks, marks the targets dead and moves them to
 * the dead lists, which keep them in memory for a while. Hooks can call back into the world, so
 * flags are set before hooks run and lists are copied before they are walked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"

namespace lapline {

namespace {

World* g_current = nullptr;

// Hooks may add or destroy components of the object whose hooks are running, so hooks are
// run from a fixed list. Destroyed components stay in memory until the end of the frame.
std::vector<Component*> componentsOf(const SceneObject& object) {
    std::vector<Component*> list;
    list.reserve(object.components().size());
    for (const auto& c : object.components())
        list.push_back(c.get());
    return list;
}

}  // namespace

// Worlds nest: the newest becomes current, and its destructor gives the place back to previous_.
World::World() : previous_(g_current) {
    layers_[0] = "Default";
    layers_[2] = "Ignore Raycast";
    layers_[5] = "UI";
    g_current = this;
}

World::~World() {
    outside_->close();  // nothing of it is seen any more, and no thread waits on this world
    // A copy is walked because destroyObjectNow erases from roots_. Persistent objects go too.
    for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
        if (root->alive())
            destroyObjectNow(*root);
    }
    for (auto& task : tasks_) {
        if (task.handle)
            task.handle.destroy();
    }
    tasks_.clear();
    collectGarbage();
    if (g_current == this)
        g_current = previous_;
}

World& World::current() {
    // Needs a living world; currentOrNull() is for callers that may run without one.
    return *g_current;
}
World* World::currentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name) {
    return registerObject(std::make_unique<SceneObject>(*this, std::move(name)));
}

SceneObject& World::createObject(std::string name, Transform& parent) {
    SceneObject& object = createObject(std::move(name));
    object.transform().setParent(&parent, false);
    return object;
}

SceneObject& World::registerObject(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    ref.sequence_ = nextSequence_++;
    if (!ref.transform().parent())
        roots_.push_back(&ref);
    // The index must match the position taken by the push below, as destroyObjectNow finds the
    // object by it.
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    return ref;
}

void World::addRoot(SceneObject& object) {
    roots_.push_back(&object);
}

void World::detachRoot(SceneObject& object) {
    std::erase(roots_, &object);
    // Only roots may persist, so gaining a parent ends it, and addRoot does not bring it back.
    object.persistent_ = false;
}

// Copies one object with its living components, then recurses, so copies lists parents before
// children and its front is the root. No creation hooks are called here; instantiate does that
// once the whole tree exists.
SceneObject& World::copyTree(const SceneObject& source, Transform* parent,
                             std::vector<SceneObject*>& copies) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(*this, source));
    SceneObject& ref = *copy;
    ref.sequence_ = nextSequence_++;
    ref.transform_->parent_ = parent;
    if (parent)
        parent->children_.push_back(ref.transform_);
    ref.activeInHierarchy_ =
        ref.activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    copies.push_back(&ref);
    // Starts at 1 because the SceneObject constructor has already copied the transform, which sits
    // at index 0.
    for (size_t i = 1; i < source.components_.size(); ++i) {
        const Component& original = *source.components_[i];
        if (!original.alive())
            continue;
        std::unique_ptr<Component> c = original.copier_ ? original.copier_(original) : nullptr;
        if (!c) {
            log::error("Cannot copy component " + original.kindName() + " of " + source.name());
            continue;
        }
        c->setOwner(ref);
        c->copier_ = original.copier_;
        c->order_ = original.order_;
        c->sequence_ = nextSequence_++;
        ref.components_.push_back(std::move(c));
    }
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(copy));
    for (const Transform* child : source.transform().children()) {
        copyTree(child->sceneObject(), ref.transform_, copies);
    }
    return ref;
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent) {
    // Maps each source token to a new one. All of them exist before copying starts, so a Ref to an
    // object further down the tree can already be pointed at its copy.
    std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> tokens;
    auto collect = [&](auto& self, const SceneObject& object) -> void {
        tokens[object.lifeToken().get()] = std::make_shared<LifeToken>();
        for (const auto& c : object.components()) {
            tokens[c->lifeToken().get()] = std::make_shared<LifeToken>();
        }
        for (const Transform* child : object.transform().children()) {
            self(self, child->sceneObject());
        }
    };
    collect(collect, original);

    std::vector<SceneObject*> copies;
    {
        detail::CopyScope scope(std::move(tokens));
        copyTree(original, nullptr, copies);
    }
    SceneObject& root = *copies.front();
    roots_.push_back(&root);
    if (parent)
        root.transform().setParent(parent, false);
    // Hooks of the copies run now, top down, as if each component had just been added.
    for (SceneObject* copy : copies) {
        for (Component* c : componentsOf(*copy)) {
            // An earlier hook may have activated this object and so created its components
            // already.
            if (c != copy->transform_ && !c->created_)
                componentAttached(*c);
        }
    }
    return root;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    // The creation hooks of the copy have already run by the time the placement is set.
    SceneObject& copy = instantiate(original, parent);
    copy.transform().setPositionAndRotation(position, rotation);
    return copy;
}

void World::destroy(Object& object) {
    // Only queued: the object stays alive and enabled until the queue is worked off.
    destroyQueue_.emplace_back(&object);
}

void World::destroyImmediate(Object& object) {
    if (!object.alive())
        return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        destroyObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(component)) {
            log::error("A transform cannot be destroyed apart from its scene object");
            return;
        }
        destroyComponentNow(*component);
    }
}

// Disables this object first, then destroys its children completely, then calls its own
// onDestroyed. For an enabled parent P with child C the hooks run P.onDisable, C.onDisable,
// C.onDestroyed, P.onDestroyed. The object is marked dead only after its onDestroyed hooks, so
// they can still reach it through a Ref.
void World::destroyObjectNow(SceneObject& object) {
    if (object.destroying_)
        return;
    object.destroying_ = true;
    const std::vector<Component*> components = componentsOf(object);
    for (Component* c : components)
        disable(*c);
    cancelTasksOf(nullptr, &object);
    for (Transform* child : std::vector<Transform*>(object.transform().children())) {
        destroyObjectNow(child->sceneObject());
    }
    for (Component* c : components) {
        // destroyComponentNow may already be tearing this one down and calls onDestroyed itself; a
        // component never created gets none.
        const bool alreadyDestroying = c->destroying_;
        c->destroying_ = true;
        if (!alreadyDestroying && c->created_ && c->alive())
            c->onDestroyed();
    }
    // Walks the live list, not the snapshot, so components added by the hooks above are marked as
    // well.
    for (const auto& c : object.components_)
        c->markDestroyed();
    object.markDestroyed();
    hookedHasDead_ = true;

    // Looked up by its place, and a parent that goes too lets go of all its children at once:
    // a search per object would make tearing down a scene of many objects quadratic.
    if (Transform* parent = object.transform().parent()) {
        if (!parent->sceneObject().destroying_)
            std::erase(parent->children_, object.transform_);
        object.transform_->parent_ = nullptr;
    } else {
        std::erase(roots_, &object);
    }
    object.transform_->children_.clear();
    // Moving the pointer out leaves a null entry in objects_, so the slots of the others stay
    // right; allObjects skips it.
    if (object.slot_ < objects_.size() && objects_[object.slot_].get() == &object)
        deadObjects_.push_back(std::move(objects_[object.slot_]));
}

void World::destroyComponentNow(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    disable(component);
    cancelTasksOf(&component, nullptr);
    // Runs before markDestroyed, so references to the component still resolve inside the hook.
    if (component.created_)
        component.onDestroyed();
    component.markDestroyed();
    hookedHasDead_ = true;
    auto& owned = component.owner_->components_;
    for (auto& c : owned) {
        if (c.get() == &component) {
            // Kept in memory rather than freed, since the caller may still be inside one of its
            // methods.
            deadComponents_.push_back(std::move(c));
            break;
        }
    }
    std::erase(owned, nullptr);
}

// ---------------------------------------------------------------- lifecycle

void World::componentAttached(Component& component) {
    // A component added to an object being destroyed dies with it unseen.
    if (!component.owner_->activeInHierarchy() || component.owner_->destroying_)
        return;
    // A builder is still filling the scene; applySceneLoad creates these together, in order,
    // afterwards.
    if (loading_) {
        deferredCreate_.push_back(&component);
    } else {
        create(component);
    }
}

// Creates the components that missed creation while the object was inactive and enables again
// those that disable() had switched off.
void World::objectActivated(SceneObject& object) {
    for (Component* component : componentsOf(object)) {
        Component& c = *component;
        if (&c == object.transform_)
            continue;
        if (!c.created_) {
            if (loading_) {
                deferredCreate_.push_back(&c);
            } else {
                create(c);
            }
        } else if (c.enabled_ && !c.enableSent_ && !c.destroying_) {
            enable(c);
        }
        if (!object.activeInHierarchy_)
            return;  // a hook deactivated it again
    }
}

void World::objectDeactivated(SceneObject& object) {
    for (Component* c : componentsOf(object))
        disable(*c);
    // Tasks end here for good; activating the object again does not restart them.
    cancelTasksOf(nullptr, &object);
}

void World::create(Component& c) {
    if (c.created_ || !c.alive())
        return;
    // Set before onCreate, so a hook that activates the object again cannot create it twice.
    c.created_ = true;
    if (!c.listed_ && c.owner_->transform_ != &c) {
        c.listed_ = true;
        pendingHooked_.push_back(&c);
    }
    c.onCreate();
    // Checked again because onCreate may have destroyed or disabled the component or deactivated
    // its object.
    if (c.alive() && c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroying_)
        enable(c);
}

void World::enable(Component& c) {
    if (c.enableSent_)
        return;
    c.enableSent_ = true;
    c.onEnable();
    // Disabling and enabling again before the start queues the component twice, so entries in
    // startQueue_ are not unique.
    if (!c.started_)
        startQueue_.push_back(&c);
}

void World::disable(Component& c) {
    // Pairs each onDisable with one earlier onEnable, so disabling twice has no effect.
    if (!c.enableSent_)
        return;
    c.enableSent_ = false;
    c.onDisable();
}

// ---------------------------------------------------------------- look-up

SceneObject* World::findFirst(const std::function<bool(const SceneObject&)>& match) const {
    SceneObject* found = nullptr;
    walkLoaded(
        [&](SceneObject& o) {
            if (match(o))
                found = &o;
            return found != nullptr;
        },
        false);
    return found;
}

SceneObject* World::find(std::string_view name) const {
    return findFirst([name](const SceneObject& o) { return o.name() == name; });
}

SceneObject* World::findWithTag(std::string_view tag) const {
    return findFirst([tag](const SceneObject& o) { return o.tag() == tag; });
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    walkLoaded(
        [&](SceneObject& o) {
            if (o.tag() == tag)
                found.push_back(&o);
            return false;
        },
        false);
    return found;
}

// The flag chooses between two groups: true gives only persistent roots, false only the others.
std::vector<SceneObject*> World::rootObjects(bool persistent) const {
    std::vector<SceneObject*> found;
    for (SceneObject* root : roots_) {
        if (root->alive() && root->persistent() == persistent)
            found.push_back(root);
    }
    return found;
}

std::vector<SceneObject*> World::allObjects() const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (o && o->alive())
            found.push_back(o.get());
    }
    return found;
}

// ---------------------------------------------------------------- scenes

void World::loadScene(int buildIndex) {
    requestedScene_ = buildIndex;
}

void World::loadSceneNow(int buildIndex) {
    requestedScene_ = -1;
    applySceneLoad(buildIndex);
}

void World::applySceneLoad(int buildIndex) {
    const SceneRegistry::Builder* builder = scenes_.builder(buildIndex);
    // Checked before anything is torn down, so an unknown index leaves the current scene running.
    if (!builder) {
        log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the scene registry");
        return;
    }
    forEachSystem([&](EngineSystem& s) { s.sceneUnloading(*this); });
    for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
        if (root->alive() && !root->persistent())
            destroyObjectNow(*root);
    }
    activeScene_ = buildIndex;
    // A scene's clocks start from nothing, so what it does never depends on how long the
    // scenes before it ran: its own time is summed from zero and no physics is owed.
    levelTime_ = 0;
    physicsDebt_ = 0;
    time_.timeSinceLevelLoad = 0;

    loading_ = true;
    (*builder)(*this);
    loading_ = false;

    auto pending = std::move(deferredCreate_);
    deferredCreate_.clear();
    // Equal orders keep the order in which they were deferred: 0, -10, 0 becomes -10, then the two
    // zeros as they were.
    std::stable_sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
        return a->orderInFrame() < b->orderInFrame();
    });
    for (Component* c : pending) {
        // Hooks of earlier components may have destroyed this one or deactivated its object. One
        // queued twice is created once, as create() returns when created_ is set.
        if (c->alive() && c->owner_->activeInHierarchy())
            create(*c);
    }
}

// ---------------------------------------------------------------- chance

void World::seedRandom(std::uint64_t seed) {
    seed_ = seed;
    // Reseeded in place, so a Random& handed out earlier also restarts.
    for (auto& [consumer, random] : randoms_)
        random.seed(Random::seedFor(seed, consumer));
}

Random& World::random(std::string_view consumer) {
    if (auto found = randoms_.find(consumer); found != randoms_.end())
        return found->second;
    // The seed depends on seed_ and the name alone, so the order in which consumers first ask does
    // not matter.
    return randoms_.emplace(std::string(consumer), Random(Random::seedFor(seed_, consumer)))
        .first->second;
}

// ---------------------------------------------------------------- layers and contacts

int World::layerIndex(std::string_view name) const {
    // An empty name would otherwise match the first unnamed layer.
    if (name.empty())
        return -1;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

const std::string& World::layerName(int index) const {
    // Lives for the whole program, so the reference returned for an index out of range stays
    // valid.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[index] : none;
}

void World::setLayerName(int index, std::string name) {
    if (index >= 0 && index < static_cast<int>(layers_.size()))
        layers_[index] = std::move(name);
}

void World::dispatchContact(SceneObject& receiver, ContactEvent event, const Contact& contact) {
    if (!receiver.alive() || !receiver.activeInHierarchy())
        return;
    for (Component* component : componentsOf(receiver)) {
        Component& c = *component;
        // Tested at each step, as a hook earlier in the loop may disable or destroy a later
        // component.
        if (!c.created_ || !c.enableSent_ || c.destroying_)
            continue;
        switch (event) {
            case ContactEvent::TriggerEnter:
                c.onTriggerEnter(contact);
                break;
            case ContactEvent::TriggerExit:
                c.onTriggerExit(contact);
                break;
            case ContactEvent::CollisionContact:
                c.onCollisionContact(contact);
                break;
            case ContactEvent::CollisionEnd:
                c.onCollisionEnd(contact);
                break;
        }
    }
}

}  // namespace lapline
