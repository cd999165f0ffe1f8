// Turning Bullet's contact manifolds into begin and end calls.

#include <algorithm>
#include <tuple>

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

namespace lapline {

namespace {

// The identity of a touch: who is told, about which collider, and whether as a trigger. Point and
// normal are left out, so a contact that slides along does not count as a new one. Sorting,
// removing duplicates and comparing steps all rely on this same key.
auto keyOf(const ContactRecord& t) {
    return std::tuple(t.receiverKey, t.otherKey, t.trigger);
}

void addSides(std::vector<ContactRecord>& out, const ColliderEntry& self,
              const ColliderEntry& other, bool trigger, Vec3 point, Vec3 normal) {
    out.push_back(ContactRecord{self.ownKey, other.id, trigger,
                                Ref<SceneObject>(self.collider->sceneObject()), other.ref, point,
                                normal});
    // A collider that belongs to a body on another object is reported to that body's object as
    // well. When both keys are equal the first record already covers it, and a second would repeat
    // the message.
    if (self.body && self.ownKey != self.body->id) {
        out.push_back(ContactRecord{self.body->id, other.id, trigger,
                                    Ref<SceneObject>(self.body->body->sceneObject()), other.ref,
                                    point, normal});
    }
}

void send(World& world, const ContactRecord& t, bool begins) {
    SceneObject* receiver = t.receiver.get();
    Collider* other = t.other.get();
    // A record can be kept from one step to the next, and a handler called earlier in the same
    // delivery may have changed the scene, so both ends are looked up again and a record with a
    // missing end is dropped.
    if (!receiver || !other)
        return;
    using E = World::ContactEvent;
    const E event = t.trigger ? (begins ? E::TriggerEnter : E::TriggerExit)
                              : (begins ? E::CollisionContact : E::CollisionEnd);
    world.dispatchContact(*receiver, event,
                          Contact{&other->sceneObject(), other, t.point, t.normal});
}

}  // namespace

ColliderEntry* Physics::Impl::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object)
        return nullptr;
    // The third user index says what the user pointer points to, so it must be read before the
    // pointer is cast.
    switch (static_cast<OwnerKind>(object->getUserIndex3())) {
        case OwnerKind::Collider:
            return static_cast<ColliderEntry*>(object->getUserPointer());
        case OwnerKind::Body: {
            const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
            if (body->children.empty())
                return nullptr;
            // The child index matches the order of the body's children. An index outside it, such
            // as -1 for no part, falls through to the first child.
            if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()))
                return body->children[childIndex];
            return body->children.front();
        }
        case OwnerKind::None:
            break;
    }
    return nullptr;
}

std::vector<ContactRecord> Physics::Impl::gatherTouches() const {
    std::vector<ContactRecord> out;
    // Touches change little from step to step; room for last step's saves the regrowing.
    out.reserve(touching.size());
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two objects' bounds overlap, even when they do not touch.
        if (points == 0)
            continue;
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            // The distance is negative where shapes overlap, so the smallest is the deepest: -0.02
            // wins over 0.01.
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = p;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const ColliderEntry* a = colliderOf(m->getBody0(), pt.m_index0);
        const ColliderEntry* b = colliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b)
            continue;
        const bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
        const Vec3 point =
            bullet::fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        const Vec3 normalOnB = bullet::fromBt(pt.m_normalWorldOnB);  // from b toward a
        // Each side gets the normal that points from the other collider toward itself, hence the
        // change of sign in the second call.
        addSides(out, *a, *b, trigger, point, normalOnB);
        addSides(out, *b, *a, trigger, point, -normalOnB);
    }
    // One pair can have several manifolds. Sorting brings their records together and unique()
    // keeps the first; the stable sort makes that the one from the earliest manifold.
    std::stable_sort(out.begin(), out.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return keyOf(x) < keyOf(y);
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const ContactRecord& x, const ContactRecord& y) {
                              return keyOf(x) == keyOf(y);
                          }),
              out.end());
    return out;
}

// Walks both lists side by side, which needs each sorted by keyOf() without duplicates, as
// gatherTouches() returns them. With A and B before and B and C now, A gets an end call, B nothing
// and C a begin call.
void deliverContacts(World& world, const std::vector<ContactRecord>& before,
                     const std::vector<ContactRecord>& now) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && keyOf(before[i]) < keyOf(now[j]))) {
            send(world, before[i++], false);
        } else if (i == before.size() || keyOf(now[j]) < keyOf(before[i])) {
            send(world, now[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
}

}  // namespace lapline
