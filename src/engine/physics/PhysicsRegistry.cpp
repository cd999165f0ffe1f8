// How colliders and rigid bodies join and leave the Bullet worlds.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

namespace lapline {

namespace {

// The user pointer is untyped, so the kind stored in index 3 must match the entry passed here: a
// BodyEntry for Body, a ColliderEntry for Collider. Reading it back with the wrong kind would cast
// to the wrong type.
void setOwner(btCollisionObject& object, OwnerKind kind, void* owner, int layer, bool isStatic) {
    object.setUserPointer(owner);
    object.setUserIndex3(static_cast<int>(kind));
    object.setUserIndex(layer);
    object.setUserIndex2(isStatic ? kStaticFlag : 0);
}

}  // namespace

// One instance shared by every body without colliders; no entry owns it, so it must not be freed
// along with one.
btCollisionShape& emptyShape() {
    static btEmptyShape shape;
    return shape;
}

// Mirroring scales must not give a shape negative sizes: (-2, 1, 1) becomes (2, 1, 1).
Vec3 absScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

btTransform colliderPose(const Collider& collider) {
    const Transform& t = collider.transform();
    return bullet::toBt(t.transformPoint(collider.center()), t.rotation());
}

// The offset is only rotated, not passed through transformPoint as a collider's centre is, so the
// object's scale does not move the centre of mass.
btTransform bodyPose(const RigidBody& body) {
    const Transform& t = body.transform();
    const Quat rotation = t.rotation();
    return bullet::toBt(t.position() + rotation * body.centerOfMass(), rotation);
}

// ---------------------------------------------------------------- public entry points

void Physics::add(Collider& collider) {
    if (collider.entry_)
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->ref = Ref<Collider>(collider);
    // Bodies and colliders draw from the same counter, so their ids never clash as contact keys.
    // Ids only grow, which lets push_back keep the lists in id order.
    entry->id = impl_->nextId++;
    entry->builtScale = absScale(collider.transform().lossyScale());
    entry->shape = collider.buildShape(entry->builtScale);
    // The entry still joins the list, but attach gives it no place in either world.
    if (entry->shape.empty())
        entry->unusable = true;
    collider.entry_ = entry.get();
    collider.physics_ = this;
    ColliderEntry& ref = *entry;
    impl_->colliders.push_back(std::move(entry));
    impl_->attach(ref, impl_->nearestBody(collider), true);
}

void Physics::remove(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry)
        return;
    // Must come before the erase below: the worlds and the body's compound hold raw pointers to
    // objects and shapes that the entry owns.
    impl_->detach(*entry, true);
    collider.entry_ = nullptr;
    collider.physics_ = nullptr;
    std::erase_if(impl_->colliders, [&](const auto& e) { return e.get() == entry; });
}

void Physics::add(RigidBody& body) {
    if (body.entry_)
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->id = impl_->nextId++;
    entry->rigid = &body.ensureBody();
    // Set before reattachBelow, because nearestBody only counts bodies that have an entry. The
    // first rebuild puts the body in the world without children; reattachBelow then rebuilds it
    // with the colliders it gains.
    body.entry_ = entry.get();
    body.physics_ = this;
    BodyEntry& ref = *entry;
    impl_->bodies.push_back(std::move(entry));
    impl_->rebuild(ref);
    impl_->reattachBelow(body.sceneObject());
}

void Physics::remove(RigidBody& body) {
    BodyEntry* entry = body.entry_;
    if (!entry)
        return;
    impl_->world.removeRigidBody(entry->rigid);
    for (auto& c : impl_->colliders) {
        // No rebuild here, since this body is leaving and its compound is about to go.
        if (c->body == entry)
            impl_->detach(*c, false);
    }
    // The Bullet body belongs to the component and outlives this entry, while the compound dies
    // with it, so the pointer to the compound must be replaced first.
    entry->rigid->setCollisionShape(&emptyShape());
    body.entry_ = nullptr;
    body.physics_ = nullptr;
    std::erase_if(impl_->bodies, [&](const auto& b) { return b.get() == entry; });
    // Its colliders go to the next body up, or become static.
    impl_->reattachBelow(body.sceneObject());
}

void Physics::bodySettingsChanged(RigidBody& body) {
    if (body.entry_)
        impl_->rebuild(*body.entry_);
}

// ---------------------------------------------------------------- registry

BodyEntry* Physics::Impl::nearestBody(const Collider& collider) const {
    // Starts at the collider's own object and climbs. A body that is not registered is passed
    // over, so its colliders go to a registered one further up, or get null and count as static.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (RigidBody* body : t->sceneObject().getComponents<RigidBody>()) {
            if (body->entry_)
                return body->entry_;
        }
    }
    return nullptr;
}

void Physics::Impl::reattachBelow(const SceneObject& top) {
    std::vector<BodyEntry*> touched;
    for (auto& c : colliders) {
        if (!c->collider->transform().isChildOf(top.transform()))
            continue;
        BodyEntry* wanted = nearestBody(*c->collider);
        // Matching bodies are not enough to skip. When a body has just been removed, its solid
        // colliders have a null body and may also want null, yet they sit in no world and still
        // need attach.
        if (wanted == c->body && (c->childIndex >= 0 || !c->objects.empty() || c->unusable))
            continue;
        // Noted before detach clears the pointer: the old body loses a child, so its compound and
        // the indices of its other children need renewing.
        if (c->body && c->childIndex >= 0)
            touched.push_back(c->body);
        detach(*c, false);
        attach(*c, wanted, false);
        if (wanted)
            touched.push_back(wanted);
    }
    // Sorting brings duplicates together so each body is rebuilt once. Five solid colliders moving
    // from body A to body B leave ten entries here, but cause two rebuilds.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (BodyEntry* b : touched)
        rebuild(*b);
}

// With rebuildNow false the caller must rebuild the body afterwards: a solid child gets its
// childIndex only in rebuild, and detach relies on that index to find it in the children.
void Physics::Impl::attach(ColliderEntry& entry, BodyEntry* body, bool rebuildNow) {
    Collider& collider = *entry.collider;
    entry.body = body;
    const bool onBodyObject = body && &body->body->sceneObject() == &collider.sceneObject();
    // A collider on the body's own object shares the body's key, so both count as one contact
    // receiver; on a child object it keeps its own.
    entry.ownKey = onBodyObject ? body->id : entry.id;
    if (entry.shape.empty())
        return;
    if (body && collider.staticOnly()) {
        // Logged only on the first refusal; the flag is cleared once the collider is attached
        // somewhere it can work.
        if (!entry.unusable) {
            log::error(collider.kindName() + " on " + collider.name() +
                       " can only be static, but it has a rigid body above it: it is left out");
        }
        entry.unusable = true;
        return;
    }
    entry.unusable = false;
    if (body && !collider.isTrigger()) {
        // Keeps id order whatever the order of attaching. With children 3 and 8, id 5 goes in at
        // index 1, and 8 moves to index 2 at the next rebuild.
        auto at = std::lower_bound(body->children.begin(), body->children.end(), entry.id,
                                   [](const ColliderEntry* e, uint64_t id) { return e->id < id; });
        body->children.insert(at, &entry);
        if (rebuildNow)
            rebuild(*body);
    } else {
        addOwnObject(entry);
    }
}

// The shape stays in the entry for a later attach. Without a rebuild the body's compound still
// points to that shape and its siblings' indices are out of date, so the caller must rebuild the
// body or discard it.
void Physics::Impl::detach(ColliderEntry& entry, bool rebuildNow) {
    removeOwnObject(entry);
    if (BodyEntry* body = entry.body; body && entry.childIndex >= 0) {
        std::erase(body->children, &entry);
        entry.childIndex = -1;
        if (rebuildNow)
            rebuild(*body);
    }
    entry.body = nullptr;
}

void Physics::Impl::addOwnObject(ColliderEntry& entry) {
    const Collider& collider = *entry.collider;
    // Relies on attach having set entry.body. What arrives here with a body is a trigger, which
    // becomes a kinematic object because it has to follow that body.
    const bool isStatic = entry.body == nullptr;
    const bool solidTrack = isStatic && !collider.isTrigger();
    entry.layer = collider.sceneObject().layer();
    const btTransform pose = colliderPose(collider);
    auto add = [&](btCollisionShape* shape) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        object->setFriction(collider.friction());
        object->setRestitution(collider.restitution());
        int flags =
            isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (collider.isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        // Static objects count as asleep, so resting bodies next to them cost nothing.
        object->setActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        setOwner(*object, OwnerKind::Collider, &entry, entry.layer, isStatic);
        world.addCollisionObject(object.get());
        entry.objects.push_back(std::move(object));

        if (solidTrack) {
            // A Bullet collision object holds one broadphase handle and so can be in one world
            // only; the copy has its own handle but shares the shape.
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(pose);
            copy->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            setOwner(*copy, OwnerKind::Collider, &entry, entry.layer, true);
            track.addCollisionObject(copy.get());
            entry.trackObjects.push_back(std::move(copy));
            ++trackVersion;
        }
    };
    if (entry.shape.shape)
        add(entry.shape.shape.get());
    for (ColliderShape& piece : entry.shape.pieces)
        add(piece.shape.get());
    entry.syncedVersion = collider.transform().version();
}

void Physics::Impl::removeOwnObject(ColliderEntry& entry) {
    for (auto& object : entry.objects)
        world.removeCollisionObject(object.get());
    entry.objects.clear();
    // Raised once however many pieces go, whereas adding raises it per piece. Only the fact that
    // it changed matters, not by how much.
    if (!entry.trackObjects.empty())
        ++trackVersion;
    for (auto& object : entry.trackObjects)
        track.removeCollisionObject(object.get());
    entry.trackObjects.clear();
}

// Puts a body back into the world with its current colliders and settings.
void Physics::Impl::rebuild(BodyEntry& entry) {
    btRigidBody& rigid = *entry.rigid;
    const RigidBody& body = *entry.body;
    // A broadphase handle means the body is in the world. It is taken out first because Bullet
    // sorts bodies and sets their gravity when they are added. Velocities are left as they are.
    if (rigid.getBroadphaseHandle())
        world.removeRigidBody(&rigid);

    const btTransform pose = bodyPose(body);
    // Bullet puts a body's origin at its centre of mass, so children are placed relative to that.
    // With the centre of mass at (0, -0.3, 0), a collider centred on the object's origin lands at
    // (0, 0.3, 0).
    const btTransform toBody = pose.inverse();
    auto compound =
        std::make_unique<btCompoundShape>(false, static_cast<int>(entry.children.size()));
    float friction = 0.6f, restitution = 0.0f;
    for (size_t i = 0; i < entry.children.size(); ++i) {
        ColliderEntry& child = *entry.children[i];
        child.childIndex = static_cast<int>(i);
        compound->addChildShape(toBody * colliderPose(*child.collider), child.shape.shape.get());
        // A Bullet body has a single friction and restitution, so the child with the lowest id
        // decides for all; the defaults above serve a body without children.
        if (i == 0) {
            friction = child.collider->friction();
            restitution = child.collider->restitution();
        }
    }
    // A body with no collider still falls; it just touches nothing.
    btCollisionShape* shape = entry.children.empty() ? &emptyShape() : compound.get();
    // Frees the previous compound, which the rigid body points to until setCollisionShape below;
    // nothing may read its shape in between.
    entry.compound = std::move(compound);
    entry.builtScale = absScale(body.transform().lossyScale());
    entry.layer = body.sceneObject().layer();
    rigid.setCollisionShape(shape);
    rigid.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose, so both must match or the move would count as motion.
    rigid.setInterpolationWorldTransform(pose);
    rigid.setFriction(friction);
    rigid.setRestitution(restitution);

    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (entry.children.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.isKinematic()) {
        // A zero mass makes Bullet set the static flag. Setting the collision flags afterwards,
        // from the value worked out earlier, drops it again and leaves the body kinematic only.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(1, 1, 1);
        if (!entry.children.empty())
            entry.compound->calculateLocalInertia(body.mass(), inertia);
        else
            inertia *= body.mass() * 0.4f;  // a unit sphere
        rigid.setMassProps(body.mass(), inertia);
        rigid.setCollisionFlags(flags);
        // Forced because plain setActivationState will not leave DISABLE_DEACTIVATION, so a body
        // allowed to sleep again would stay awake for good.
        rigid.forceActivationState(body.canSleep() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    rigid.updateInertiaTensor();
    rigid.setDamping(body.linearDamping(), body.angularDamping());
    int rigidFlags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!body.useGravity()) {
        rigidFlags |= BT_DISABLE_WORLD_GRAVITY;
        // With the flag set, addRigidBody leaves gravity alone, so the value from an earlier add
        // has to be cleared here.
        rigid.setGravity(btVector3(0, 0, 0));
    }
    rigid.setFlags(rigidFlags);
    setOwner(rigid, OwnerKind::Body, &entry, entry.layer, false);
    // Comes after the flags and mass, which Bullet reads here to decide on gravity and whether the
    // body is simulated as a moving one.
    world.addRigidBody(&rigid);
    entry.syncedVersion = body.transform().version();
}

}  // namespace lapline
