/*
 * Runs ray, line and sphere queries against the Bullet world and returns what they meet as
 * RaycastHit values. A raycast, raycastAll or sphereCast first calls sync(), so the query sees the
 * scene as it is now, then fixes a finite length and hands a collector to Bullet. The collector
 * filters in two stages: needsCollision rejects whole collision objects, and addSingleResult
 * checks the layer once the hit part is known. linecastAll and pointerCast only choose arguments
 * and forward to these queries.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

// Ray, line and sphere casts.

namespace engine {

namespace {

// The range test comes before the shift because shifting by a negative amount or by 32 and more is
// undefined. A layer outside 0 to 31 therefore passes only with kAllLayers. Mask 5 accepts layer 2
// (5 >> 2 is 1) and rejects layer 1 (5 >> 1 is 2, whose low bit is 0).
bool inMask(int layer, int mask) {
  if (mask == kAllLayers) return true;
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

struct CastFilter {
  int layerMask = kAllLayers;
  TriggerHits triggers = TriggerHits::Include;
  // The layer mask is not tested here, since one collision object can carry parts whose objects
  // are on different layers.
  bool accepts(const btCollisionObject* o) const {
    const Side* s = sideOf(o);
    if (!s || !s->record) return false;
    if (s->trigger && triggers == TriggerHits::Ignore) return false;
    return true;
  }
};

void fillHit(RaycastHit& h, const Part* p, const Record* r, const btVector3& point, const btVector3& normal,
             float distance) {
  h.object = p->object.get();
  h.collider = p->collider;
  h.rigidbody = r->rb;
  h.point = fromBt(point);
  // A zero normal is passed on as it is, because normalizing it would divide by zero.
  h.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = distance;
}

// Bullet ignores hits beyond m_closestHitFraction. A rejected hit returns that value unchanged, so
// it never hides an accepted one further along the ray.
struct RayCollector : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  CastFilter filter;
  bool all = false;
  float length = 0;
  std::vector<RaycastHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Side* s = sideOf(r.m_collisionObject);
    btVector3 point = from.lerp(to, r.m_hitFraction);
    const Part* p = s->record->partNear(s->trigger, point);
    if (!p || !p->object || !inMask(p->object->layer(), filter.layerMask)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit h;
    fillHit(h, p, s->record, point, normal, r.m_hitFraction * length);
    if (all) {
      // Keeps one hit for each collider, the nearest, because a shape can report several. On a ray
      // of length 10, a hit at fraction 0.6 is replaced by a later report at 0.4, giving distance
      // 4.
      auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
      if (same == hits.end()) hits.push_back(h);
      else if (h.distance < same->distance) *same = h;
      m_collisionObject = r.m_collisionObject;
      // The fraction is not lowered in this mode, otherwise colliders behind the first hit would
      // be lost.
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, h);
    return r.m_hitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  CastFilter filter;
  float length = 0;
  bool found = false;
  RaycastHit hit;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const Side* s = sideOf(r.m_hitCollisionObject);
    const Part* p = s->record->partNear(s->trigger, r.m_hitPointLocal);
    if (!p || !p->object || !inMask(p->object->layer(), filter.layerMask)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    found = true;
    // The distance is how far the sphere's centre travelled, not how far the contact point is. A
    // sphere of radius 0.5 cast at a wall 4 units ahead reports 3.5.
    fillHit(hit, p, s->record, r.m_hitPointLocal, normal, r.m_hitFraction * length);
    return r.m_hitFraction;
  }
};

}  // namespace

// A negative length becomes 0. For an infinite or NaN length, the result is the distance to the
// farthest corner of the broadphase box plus 1, at most 1e7. With a box from -10 to 10 on each
// axis and the origin at its centre, that is about 18.3.
float PhysicsWorld::castLength(const Ray& ray, float maxDistance) {
  if (std::isfinite(maxDistance)) return std::max(0.0f, maxDistance);
  // Far enough to leave everything in the world behind.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  btVector3 o = toBt(ray.origin);
  btScalar far = 0;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the corner: i = 5 takes high x, low y and high z.
    btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    far = std::max(far, (corner - o).length());
  }
  return static_cast<float>(std::min<btScalar>(far + 1, 1e7f));
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, TriggerHits triggers) {
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return false;
  float len = castLength(ray, maxDistance);
  RayCollector cb;
  cb.from = toBt(ray.origin);
  cb.to = toBt(ray.origin + dir * len);
  cb.filter = {layerMask, triggers};
  cb.length = len;
  impl_->dynamics.rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  // Without the all flag each accepted hit replaces the one before, so the single entry left is
  // the nearest.
  hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 TriggerHits triggers) {
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return {};
  float len = castLength(ray, maxDistance);
  RayCollector cb;
  cb.from = toBt(ray.origin);
  cb.to = toBt(ray.origin + dir * len);
  cb.filter = {layerMask, triggers};
  cb.length = len;
  cb.all = true;
  impl_->dynamics.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in no order of distance, hence the sort; equal distances keep the order in
  // which they were reported.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

std::vector<RaycastHit> PhysicsWorld::linecastAll(Vec3 a, Vec3 b, int layerMask, TriggerHits triggers) {
  Vec3 d = b - a;
  float len = d.length();
  if (len <= 0) return {};
  return raycastAll(Ray{a, d / len}, len, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                              TriggerHits triggers) {
  // Written as a negated test so that a NaN radius also falls back to the plain ray.
  if (!(radius > 0)) return raycast(ray, hit, maxDistance, layerMask, triggers);
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return false;
  float len = castLength(ray, maxDistance);
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.filter = {layerMask, triggers};
  cb.length = len;
  btTransform from(btQuaternion::getIdentity(), toBt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), toBt(ray.origin + dir * len));
  impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

bool PhysicsWorld::pointerCast(const Ray& cameraRay, float radius, RaycastHit& hit) {
  return radius > 0 ? sphereCast(cameraRay, radius, hit) : raycast(cameraRay, hit);
}

}  // namespace engine
