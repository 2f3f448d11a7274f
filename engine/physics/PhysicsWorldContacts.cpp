/*
 * Sets the friction and bounce of new contact points, and turns Bullet's contact manifolds into
 * component callbacks. onContactAdded runs during collision detection and also stores part indices
 * in the point, which dispatchContacts later reads back through resolvePart. dispatchContacts
 * merges the points into one Touch for each pair of objects and compares these with im.pairs, the
 * pairs left by the previous call, to decide between begin, stay and end. The events are complete
 * and im.pairs is replaced before the first callback runs, so a callback can't disturb the
 * gathering.
 */
#include <algorithm>
#include <functional>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/DispatchGuard.h"
#include "engine/physics/PhysicsInternal.h"

// Contacts: the materials of a new contact point, and the begin, stay and end
// callbacks after each step.

namespace engine {

namespace {

// Walks outward from the innermost shape, as a mesh triangle or other inner shape has no index of
// its own. The first index of 0 or more is the one buildCompound gave the part's shape; -1 means
// none was found.
int partIndexOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (w->getCollisionShape() && w->getCollisionShape()->getUserIndex() >= 0)
      return w->getCollisionShape()->getUserIndex();
  return -1;
}

const PhysicMaterial* materialOf(const btCollisionObjectWrapper* w, int part) {
  const Side* s = sideOf(w->getCollisionObject());
  if (!s || !s->record) return nullptr;
  const Part* p = s->record->part(s->trigger, part);
  return p && p->collider ? &p->collider->material : nullptr;
}

}  // namespace

namespace physics_detail {

// Bullet calls this for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, a flag that rebuild sets on
// bodies and triggers.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int) {
  int p0 = partIndexOf(w0), p1 = partIndexOf(w1);
  // The mark tells a part index apart from the child or triangle index that Bullet itself stores
  // in this field.
  if (p0 >= 0) cp.m_index0 = kPartMark | p0;
  if (p1 >= 0) cp.m_index1 = kPartMark | p1;
  const PhysicMaterial* m0 = materialOf(w0, p0);
  const PhysicMaterial* m1 = materialOf(w1, p1);
  // A side without a collider material takes part with the default values.
  PhysicMaterial none;
  if (!m0) m0 = &none;
  if (!m1) m1 = &none;
  cp.m_combinedFriction = combinePhysic(m0->friction, m0->frictionCombine, m1->friction, m1->frictionCombine);
  cp.m_combinedRestitution = combinePhysic(m0->bounciness, m0->bounceCombine, m1->bounciness, m1->bounceCombine);
  return true;
}

}  // namespace physics_detail

namespace {

// The zone flag belongs to the key, so two objects can touch and overlap a trigger at the same
// time, with separate begin and end events for each.
struct PairKey {
  uint64_t lo, hi;
  bool zone;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    // Without the multiplication, id pairs such as (2, 4) and (3, 5) would hash alike, as both xor
    // to 6.
    return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi) ^ (k.zone ? 0x5bd1e995u : 0u);
  }
};
// Sorting the ids makes the key independent of Bullet's body order: 7 with 3 and 3 with 7 both
// give lo 3, hi 7.
PairKey keyOf(const Object* a, const Object* b, bool zone) {
  return {std::min(a->id(), b->id()), std::max(a->id(), b->id()), zone};
}

struct Touch {
  const Part* a = nullptr;
  const Part* b = nullptr;
  const Record* ra = nullptr;
  const Record* rb = nullptr;
  bool zone = false;
  std::vector<ContactPoint> points;  // normals point from b toward a
};

// Falls back to the part near the point when the index carries no mark or no longer leads to a
// part.
const Part* resolvePart(const Side* s, int index, const btVector3& point) {
  if (!s || !s->record) return nullptr;
  if (index & kPartMark) {
    if (const Part* p = s->record->part(s->trigger, index & ~kPartMark)) return p;
  }
  return s->record->partNear(s->trigger, point);
}

// Takes handles to the active components first, because a callback may add, remove or destroy
// components. Each is checked again just before its call, so one disabled by an earlier callback
// is skipped.
void callAll(Object* o, const std::function<void(Component&)>& fn) {
  std::vector<Handle<Component>> list;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled()) list.emplace_back(c.get());
  for (auto& h : list)
    if (Component* c = h.get())
      if (c->isActiveAndEnabled()) fn(*c);
}

}  // namespace

void PhysicsWorld::dispatchContacts() {
  auto& im = *impl_;
  std::vector<Touch> touches;
  std::unordered_map<PairKey, size_t, PairKeyHash> touchIndex;
  int n = im.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const Side* sa = sideOf(m->getBody0());
    const Side* sb = sideOf(m->getBody1());
    // Parts of the same record belong to one body and don't count as touching.
    if (!sa || !sb || sa->record == sb->record) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // A manifold can keep points that have already separated, so those beyond the breaking
      // threshold don't count as contact.
      if (pt.getDistance() > m->getContactBreakingThreshold()) continue;
      btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      const Part* pa = resolvePart(sa, pt.m_index0, pt.getPositionWorldOnA());
      const Part* pb = resolvePart(sb, pt.m_index1, pt.getPositionWorldOnB());
      if (!pa || !pb || !pa->object || !pb->object || pa->object.get() == pb->object.get()) continue;
      bool zone = sa->trigger || sb->trigger;
      Object* oa = pa->object.get();
      Object* ob = pb->object.get();
      // The value offered is the index a new Touch would get. If the pair is already there,
      // emplace keeps the old index and further manifolds add their points to the same Touch.
      auto [slot, added] = touchIndex.emplace(keyOf(oa, ob, zone), touches.size());
      if (added) touches.push_back({pa, pb, sa->record, sb->record, zone, {}});
      Touch& touch = touches[slot->second];
      // The first point fixes which object is a. A later manifold may list the two the other way
      // round, and its normals must then be flipped.
      bool swapped = touch.a->object.get() != oa;
      Vec3 normal = fromBt(pt.m_normalWorldOnB);
      touch.points.push_back({fromBt(mid), swapped ? -normal : normal});
    }
  }

  DispatchGuard guard(world_);
  std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex;
  for (size_t i = 0; i < im.pairs.size(); ++i) {
    im.pairs[i].seen = false;
    pairIndex.emplace(PairKey{im.pairs[i].idA, im.pairs[i].idB, im.pairs[i].zone}, i);
  }
  struct Event {
    int kind;  // 0 begin, 1 stay, 2 end
    bool zone;
    Handle<Object> a, b;
    Contact forA, forB;
  };
  std::vector<Event> events;
  for (const Touch& t : touches) {
    Object* oa = t.a->object.get();
    Object* ob = t.b->object.get();
    uint64_t ia = oa->id(), ib = ob->id();
    uint64_t lo = std::min(ia, ib), hi = std::max(ia, ib);
    auto found = pairIndex.find(PairKey{lo, hi, t.zone});
    int kind = 1;
    if (found == pairIndex.end()) {
      // Stored as already seen, so the sweep below keeps the new pair and the next call reports it
      // as stay.
      im.pairs.push_back({lo, hi, t.zone, oa, ob, true});
      kind = 0;
    } else {
      im.pairs[found->second].seen = true;
    }
    Event e{kind, t.zone, oa, ob, {}, {}};
    if (!t.zone) {
      Vec3 va = t.ra->startVelocity, vb = t.rb->startVelocity;
      // Each side gets the other's data from its own point of view. With a moving at 5 and b at 2
      // along one axis, A receives 3 and B receives -3, and the normals point toward the receiver.
      e.forA = {ob, ob->tag(), t.points, va - vb};
      e.forB = {oa, oa->tag(), {}, vb - va};
      for (const auto& cp : t.points) e.forB.points.push_back({cp.point, -cp.normal});
    }
    events.push_back(std::move(e));
  }
  std::vector<physics_detail::PairState> kept;
  kept.reserve(im.pairs.size());
  for (auto& p : im.pairs) {
    if (p.seen) {
      kept.push_back(std::move(p));
      continue;
    }
    // If either object is gone the pair is dropped without an end event.
    if (p.a && p.b) {
      Object* oa = p.a.get();
      Object* ob = p.b.get();
      Event e{2, p.zone, oa, ob, {}, {}};
      if (!p.zone) {
        e.forA = {ob, ob->tag(), {}, {}};
        e.forB = {oa, oa->tag(), {}, {}};
      }
      events.push_back(std::move(e));
    }
  }
  im.pairs = std::move(kept);

  for (auto& e : events) {
    for (int side = 0; side < 2; ++side) {
      // The handles are resolved anew for each side, since the first side's callbacks may have
      // destroyed either object.
      Object* self = (side == 0 ? e.a : e.b).get();
      Object* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) break;
      const Contact& c = side == 0 ? e.forA : e.forB;
      Handle<Object> otherHandle(other);
      callAll(self, [&](Component& comp) {
        Object* o = otherHandle.get();
        if (!o) return;
        // Zones have no stay callback, so kind 1 does nothing here.
        if (e.zone) {
          if (e.kind == 0) comp.OnZoneEnter(*o);
          else if (e.kind == 2) comp.OnZoneExit(*o);
        } else {
          if (e.kind == 0) comp.OnContactBegin(c);
          else if (e.kind == 1) comp.OnContactStay(c);
          else comp.OnContactEnd(c);
        }
      });
    }
  }
}

}  // namespace engine
