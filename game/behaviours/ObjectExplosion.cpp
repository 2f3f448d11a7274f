/*
 * Breaks an object into flying pieces, then removes it or makes it ready again. Explode, a tap or
 * the start message ends in explode(), which in the three variants checks the delay since tapTime,
 * adds the crash picture and has generatePieces launch pieces driven by ObjectFallSimple. The
 * sprite variant makes new pictures, the child variant throws its own children, and both raise
 * toKill, after which Update_This waits for the sound, sends onExplodeMessage and finishes.
 * ObjectExplosionNew prepares its pieces in advance and, when it keeps them, collects them again
 * in restore(). ExplosionPiece stands apart: it deletes its own object by place or age.
 */
#include "game/behaviours/ObjectExplosion.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/behaviours/FallingObjects.h"
#include "game/data/Randomizer.h"
#include "game/framework/sprites/TextureMapPlist.h"

namespace game {

using engine::Vec3;

namespace {

// Pieces are hung under this ancestor, so deleting an exploding object that has a parent does not
// take them along. An object without a parent returns itself.
engine::Object* topmost(engine::Object* o) {
  while (o->parent()) o = o->parent();
  return o;
}

// Gives null for an object without a mesh renderer.
std::shared_ptr<engine::Material> materialOf(engine::Object& o) {
  if (auto* r = o.getComponent<engine::MeshRenderer>()) return r->liveMaterial;
  return nullptr;
}

std::string yesNo(bool b) { return b ? "True" : "False"; }

}  // namespace

// ---- ObjectExplosion ------------------------------------------------------------------

float ObjectExplosion::now() const { return static_cast<float>(world().time()); }

void ObjectExplosion::OnFirstFrame() { ensureSetUp(); }

// Runs once, from whichever comes first: the first frame, Explode or the start message. The flag
// is set before Init, so a call back into here from Init does nothing.
void ObjectExplosion::ensureSetUp() {
  if (setUp_) return;
  setUp_ = true;
  audioExplode = audioAction;
  // With a delay of 2, an explosion at time 0 sees 0 - (-2) = 2 seconds passed, which is enough.
  tapTime = -delay;  // the first explosion is never held back
  // Without explodeOnTap the sound remains only in audioExplode, for the explosion itself.
  if (!explodeOnTap) audioAction = {};
  Init();
}

void ObjectExplosion::Explode() {
  // Added from code and exploded before its first frame: set up now.
  ensureSetUp();
  engine::log::debug("Explode: " + object().name() + " " + audioExplode.name);
  // Keeps the start message from setting off a second explosion; onExplodeComplete clears it.
  isActivated = true;
  if (!audioExplode.empty())
    playAudio(audioExplode);
  else if (!audioAction.empty())
    playAudio(audioAction);
  explode(object().position());
}

void ObjectExplosion::onTapAction() {
  if (toKill || !explodeOnTap) return;
  isActivated = true;
  explode(object().position());
}

void ObjectExplosion::OnContactBegin(const engine::Contact& contact) {
  engine::log::debug(object().name() + " was collided by " + (contact.other ? contact.other->name() : "?"));
  if (explodeOnCollide && !toKill) activateOnTap();
}

void ObjectExplosion::OnZoneEnter(engine::Object& other) {
  engine::log::debug(object().name() + " was collided by " + other.name());
  if (explodeOnCollide && !toKill) activateOnTap();
}

void ObjectExplosion::CatchMessage(const std::string& message) {
  TouchObject::CatchMessage(message);
  engine::log::debug(message + " vs " + startMessage + " toKill=" + yesNo(toKill) +
                     " isActivated=" + yesNo(isActivated));
  // The message is compared only when startMessage is set, and is ignored once an explosion has
  // been activated or is finishing.
  if (startMessage.empty() || message != startMessage || toKill || isActivated) return;
  ensureSetUp();
  isActivated = true;
  if (!audioExplode.empty()) playAudio(audioExplode);
  // Whoever receives the message may delete this object, so the handle is tested before going on.
  const engine::Handle<engine::Object> self(&object());
  if (onTapMessageOn && !onTapMessage.empty()) SendMessage(onTapMessage);
  if (self) explode(object().position());
}

void ObjectExplosion::Update_This() {
  // Deleting waits for the sound, which would otherwise go with the object. onExplodeComplete
  // clears toKill, so the message below goes out once per explosion.
  if (!toKill || IsAudioPlaying()) return;
  const engine::Handle<engine::Object> self(&object());
  if (!onExplodeMessage.empty()) SendMessage(onExplodeMessage);
  if (self) onExplodeComplete();
}

void ObjectExplosion::onExplodeComplete() {
  // Both flags are cleared even when the object stays, which lets it be set off again.
  isActivated = false;
  toKill = false;
  engine::log::debug(object().name() + " onExplodeComplete");
  if (killOnExplode) Delete();
}

void ObjectExplosion::makeCrashSprite() {
  if (crashSpriteName.empty()) return;
  auto mat = materialOf(object());
  engine::Object* crash = mat ? ResourceManager::createSprite(world(), mat, crashSpriteName) : nullptr;
  if (!crash) {
    engine::log::warningOnce("ObjectExplosion: " + object().name() + " cannot make the crash picture " +
                             crashSpriteName);
    return;
  }
  // Placed beside the object and not under it, so the picture remains when the object is deleted.
  // The position is set after the parent, so it holds in world space.
  crash->setParent(object().parent(), false);
  crash->setPosition(object().position());
}

// Keeps only the direction of dir and gives it a random speed from half to full pieceSpeed: 200
// gives 100 to 200. A zero vector has no direction, so it becomes one along x instead of a
// division by zero.
Vec3 ObjectExplosion::launchVelocity(Vec3 dir) {
  const float len = dir.length();
  const Vec3 unit = len > 0 ? dir * (1 / len) : Vec3{1, 0, 0};
  return unit * world().random().range(0.5f * pieceSpeed, pieceSpeed);
}

float ObjectExplosion::spinSpeed() {
  auto& r = world().random();
  const float side = std::nearbyint(r.value());  // halves to even
  // side is 0 or 1, so the bracket gives -1 to -0.5 or 1 to 1.5, never a value near zero. With
  // pieceSpeed 100 the factor is 2, which makes -2 to -1 or 2 to 3.
  return pieceSpeed * 0.02f * (r.range(-1.0f, -0.5f) + 2 * side);
}

// ---- ObjectExplosionSprite ------------------------------------------------------------

void ObjectExplosionSprite::explode(Vec3 pos) {
  // With a delay of 2 and an explosion at time 10, a call at 11 is ignored and one at 12 goes
  // through.
  if (now() - tapTime < delay) return;
  tapTime = now();
  makeCrashSprite();
  const engine::Handle<engine::Object> self(&object());
  generatePieces(pos);
  // Without killOnExplode the object stays visible and can explode again after the delay.
  if (!self || !killOnExplode) return;
  toKill = true;
  // Deletion may have to wait for the sound, so the object stops being drawn and hit at once.
  for (auto* r : object().getComponents<engine::Renderer>()) r->setEnabled(false);
  for (auto* c : object().getComponents<engine::Collider>()) c->setEnabled(false);
}

void ObjectExplosionSprite::generatePieces(Vec3 srcPos) {
  if (pieceNumber <= 0) return;
  auto mat = materialOf(object());
  if (!mat) {
    engine::log::warningOnce("ObjectExplosionSprite: " + object().name() + " has no material; no pieces");
    return;
  }
  auto& rnd = world().random();
  // A negative bound switches numbering off, and each piece then uses pieceName with .png alone.
  const bool numbered = pieceNFrom >= 0 && pieceNTo >= 0;
  engine::Object* top = topmost(&object());
  for (int i = 0; i < pieceNumber; ++i) {
    int n;
    if (!startFromCenter && piecesMixed) {
      n = rnd.rangeInt(pieceNFrom, pieceNTo);
    } else {
      // Pictures are taken in order first, then at random: from 1 to 3 with five pieces gives 1,
      // 2, 3 and two random ones.
      n = i + pieceNFrom;
      if (n > pieceNTo || n < 0) n = rnd.rangeInt(pieceNFrom, pieceNTo);
    }
    const std::string pic = pieceName + (numbered ? std::to_string(n) : "") + ".png";
    engine::Object* piece =
        ResourceManager::createSprite(world(), mat, pic, object().name() + " piece" + std::to_string(i));
    if (!piece) {
      engine::log::warningOnce("ObjectExplosionSprite: cannot make the piece " + pic);
      // A missing picture costs one piece; the others are still launched.
      continue;
    }
    Vec3 offset;  // the item's spriteOffset
    if (auto* spr = piece->getComponent<SpriteTextureMap2D>()) {
      if (auto item = spr->getMapItem()) {
        offset = {item->spriteOffset.x, item->spriteOffset.y, 0};
        // The offset is passed on as a fraction of the sprite's size: {10, 5} on {40, 20} gives
        // {0.25, 0.25}. A zero size would divide by zero.
        if (item->spriteSize.x != 0 && item->spriteSize.y != 0)
          spr->setZeroOffset({item->spriteOffset.x / item->spriteSize.x, item->spriteOffset.y / item->spriteSize.y});
      }
    }
    if (collidablePieces) {
      piece->addComponent<engine::Rigidbody>();
      piece->addComponent<engine::SphereCollider>();
    }
    Vec3 start = srcPos;
    // With startFromCenter the pieces leave from one point at full pieceScale, each towards its
    // own spriteOffset, so the picture spreads apart in its own layout.
    Vec3 dir = offset;
    float scale = pieceScale;
    if (!startFromCenter) {
      dir = {static_cast<float>(rnd.rangeInt(-100, 100)), static_cast<float>(rnd.rangeInt(-100, 100)), 0};
      // Both random numbers can be 0, and the next line divides by the length.
      if (dir.length() == 0) dir = {1, 0, 0};
      // Starts the piece 5 to 40 units out along its direction: {3, 4} at distance 10 gives {6,
      // 8}.
      start = srcPos + dir * (static_cast<float>(rnd.rangeInt(5, 40)) / dir.length());
      scale = rnd.range(0.5f * pieceScale, pieceScale);
      if (spin == SpinType::ROTATE)
        piece->setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, rnd.range(0.0f, 360.0f)));
    }
    start = start + epicenter;
    piece->setParent(top, false);
    // Set after the parent, so start is the final place in world space wherever the top object is.
    piece->setPosition(start);
    piece->setLocalScale(object().localScale() * scale);
    auto* flight = piece->addComponent<ObjectFallSimple>();
    if (spin == SpinType::ROTATE) flight->addTorque(spinSpeed());
    flight->addVelocity(launchVelocity(dir));
    flight->spin = spin;
    // Up to 10% either way, so the pieces do not all end together: 2 becomes 1.8 to 2.2.
    flight->lifeTime = pieceLifeTime * (1 + rnd.range(-0.1f, 0.1f));
    flight->accelerationRate = 1000;
    flight->StartFall();
  }
}

// ---- ObjectExplosionChilds ------------------------------------------------------------

void ObjectExplosionChilds::explode(Vec3 pos) {
  pieceKilledCount = 0;
  if (now() - tapTime < delay) return;
  tapTime = now();
  makeCrashSprite();
  const engine::Handle<engine::Object> self(&object());
  generatePieces(pos);
  // toKill is not raised here, unlike in the sprite variant: the object stays until its pieces
  // have finished.
  if (!self || !explodeOnTap) return;
  if (auto* c = object().getComponent<engine::Collider>()) c->setEnabled(false);
}

void ObjectExplosionChilds::generatePieces(Vec3 srcPos) {
  // The children are listed once, at the first launch, because launching moves them to the top
  // object and they would be missing from children() later.
  if (!listed_) {
    listed_ = true;
    for (engine::Object* ch : object().children()) pieces.emplace_back(ch);
  }
  auto& rnd = world().random();
  engine::Object* top = topmost(&object());
  launched_ = 0;
  // Counted before the launch, so a piece that ends early is compared with the full number.
  for (const auto& h : pieces) launched_ += h ? 1 : 0;  // deleted pieces take no part
  if (launched_ == 0) {
    toKill = true;  // nothing to wait for
    return;
  }
  // A piece may outlive this component, so its callback holds a handle and does nothing once the
  // component is gone.
  const engine::Handle<ObjectExplosionChilds> self(this);
  flying_.clear();
  for (const auto& h : pieces) {
    engine::Object* piece = h.get();
    if (!piece) continue;
    flying_.push_back(h);
    auto* flight = piece->getOrAddComponent<ObjectFallSimple>();
    if (spin == SpinType::ROTATE) flight->addTorque(spinSpeed());
    piece->setParent(top, true);
    // Pieces fly away from the explosion point: with that at {0, 0}, a piece at {3, 4} heads along
    // {0.6, 0.8}.
    Vec3 dir = piece->position() - srcPos;
    // A piece exactly on the explosion point has no direction of its own and gets a random one.
    if (dir.length() == 0) dir = {rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), 0};
    flight->addVelocity(launchVelocity(dir));
    flight->spin = spin;
    flight->lifeTime = pieceLifeTime * (1 + rnd.range(-0.1f, 0.1f));
    flight->killOnFinish = killOnExplode;
    const engine::Handle<engine::Object> ph(piece);
    flight->onKillAction = [self, ph](int64_t) {
      if (self) self->onPieceFinished(ph.get());
    };
    flight->accelerationRate = 1000;
    flight->StartFall();
    engine::log::debug(piece->name() + " started");
  }
}

// Clearing the handle keeps Update_This from counting the same piece a second time when it is
// deleted afterwards.
void ObjectExplosionChilds::onPieceFinished(engine::Object* piece) {
  for (auto& h : flying_)
    if (h.get() == piece) h = {};
  ++pieceKilledCount;
  if (pieceKilledCount >= launched_) toKill = true;
}

void ObjectExplosionChilds::Update_This() {
  // A piece deleted in flight never reports: count it as finished.
  for (auto& h : flying_) {
    // True for a handle whose piece has been deleted, but not for one cleared by onPieceFinished,
    // which no longer counts as set.
    if (h.wasSet() && !h) {
      h = {};
      ++pieceKilledCount;
      if (pieceKilledCount >= launched_) toKill = true;
    }
  }
  // Comes after the count, so a toKill raised above is acted on in the same frame.
  ObjectExplosion::Update_This();
}

// ---- ObjectExplosionNew ---------------------------------------------------------------

void ObjectExplosionNew::Init() {
  collider = engine::Handle<engine::Collider>(object().getComponent<engine::Collider>());
  collectPieces();
  if (hideOnAwake) object().setActive(false);
}

// Fills childs with the present children and tops it up to pieceCount: with 2 children and a count
// of 5, three are added. They are made from pieceNames if there are any, otherwise by cloning
// children. More children than pieceCount are all kept.
void ObjectExplosionNew::collectPieces() {
  childs.clear();
  // Copied, because new pieces become children too, while the clones below should come from the
  // original ones only.
  std::vector<engine::Object*> kids(object().children().begin(), object().children().end());
  for (engine::Object* ch : kids) childs.emplace_back(ch);
  const int missing = pieceCount - static_cast<int>(kids.size());
  if (missing <= 0) return;
  if (!pieceNames.empty()) {
    auto mat = materialOf(object());
    Randomizer pick(static_cast<int>(pieceNames.size()));
    for (int i = 0; i < missing; ++i) {
      const std::string& entry = pieceNames[pick.GetRandom()];
      // Both "rock" and "rock.png" lead to the picture "rock.png".
      const std::string pic = entry.find(".png") == std::string::npos ? entry + ".png" : entry;
      engine::Object* p = ResourceManager::createSprite(world(), mat, pic, entry + "-" + std::to_string(i));
      if (!p) continue;
      p->setParent(&object(), false);
      p->setLocalPosition({});
      // Pieces made from names stay hidden until generatePieces switches them on.
      p->setActive(false);
      childs.emplace_back(p);
    }
    return;
  }
  if (kids.empty()) {
    // Nothing to copy from: the pieces stay as they are.
    engine::log::warning("ObjectExplosionNew: " + object().name() + " has no child to copy; no pieces made");
    return;
  }
  Randomizer pick(static_cast<int>(kids.size()));
  for (int i = 0; i < missing; ++i) {
    engine::Object* src = kids[pick.GetRandom()];
    engine::Object* copy = world().clone(src, &object());
    if (!copy) continue;
    copy->setPosition(src->position());
    copy->setRotation(src->rotation());
    copy->setName(src->name() + std::to_string(i));
    RedrawSprite(copy);
    childs.emplace_back(copy);
  }
}

void ObjectExplosionNew::explode(Vec3 pos) {
  // activated blocks a further explosion until restore() clears it. With destroyOnExplode
  // restore() is not reached from the launch, so the flag stays set.
  if (now() - tapTime < delay || activated) return;
  tapTime = now();
  activated = true;
  completeCount = 0;
  makeCrashSprite();
  const engine::Handle<engine::Object> self(&object());
  generatePieces(pos);
  if (self && explodeOnTap && collider) collider->setEnabled(false);
}

// Ignores the given point: each piece is first brought back to the object's own centre, then moved
// under the top object and thrown in a random direction. The pieces are reused from one explosion
// to the next.
void ObjectExplosionNew::generatePieces(Vec3 /*srcPos*/) {
  auto& rnd = world().random();
  engine::Object* top = topmost(&object());
  const engine::Handle<ObjectExplosionNew> self(this);
  launched_ = 0;
  for (const auto& h : childs) {
    engine::Object* piece = h.get();
    if (!piece) continue;  // deleted pieces take no part
    ++launched_;
    // The parent comes first, so that the zero position means the centre of this object.
    piece->setParent(&object(), false);
    piece->setLocalPosition({});
    // Takes touch components, explosions among them, off the piece, so that it does not answer
    // touches or explode in flight.
    for (auto* t : piece->getComponents<TouchObject>())
      if (t != this) piece->removeComponent(t);
    // A piece used before already has this component, so it is not added twice.
    auto* flight = piece->getOrAddComponent<ObjectFallSimple>();
    if (spin == SpinType::ROTATE) flight->addTorque(spinSpeed());
    piece->setParent(top, true);
    flight->addVelocity(launchVelocity({rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), 0}));
    flight->spin = spin;
    flight->lifeTime = pieceLifeTime * (1 + rnd.range(-0.1f, 0.1f));
    flight->killOnFinish = destroyOnExplode;
    // A reused component may still hold the callback of an earlier launch. It is cleared first and
    // set again only when the pieces are kept and have to report back.
    flight->onKillAction = nullptr;
    if (!destroyOnExplode) {
      const engine::Handle<engine::Object> ph(piece);
      flight->onKillAction = [self, ph](int64_t) {
        if (self) self->onPieceFinished(ph.get());
      };
    }
    piece->setActive(true);
    flight->accelerationRate = 1000;
    flight->StartFall();
  }
  // No piece was launched, so none will report; without this call activated would stay set and
  // block later explosions.
  if (launched_ == 0 && !destroyOnExplode) restore();
}

void ObjectExplosionNew::onPieceFinished(engine::Object* /*piece*/) {
  // With four pieces launched, the fourth report restores the object.
  if (++completeCount >= launched_) restore();
}

// Makes the object ready for the next explosion: it can be hit again, and the remaining pieces
// return under it, centred and hidden. Deleted pieces are left out, so later explosions have
// fewer.
void ObjectExplosionNew::restore() {
  activated = false;
  if (collider) collider->setEnabled(true);
  for (const auto& h : childs) {
    engine::Object* piece = h.get();
    if (!piece) continue;
    piece->setParent(&object(), false);
    piece->setLocalPosition({});
    piece->setActive(false);
  }
  // Comes last, once the pieces are back in place.
  if (hideOnAwake) object().setActive(false);
}

// ---- ExplosionPiece --------------------------------------------------------------------

void ExplosionPiece::OnFirstFrame() {
  // The body is optional; with one, the piece falls by gravity and is held in the screen plane.
  if (auto* body = object().getComponent<engine::Rigidbody>()) {
    body->useGravity = true;
    body->freezePositionZ = true;
    body->freezeRotationX = true;
    body->freezeRotationY = true;
  }
}

void ExplosionPiece::OnFrame() {
  dTime += static_cast<float>(world().deltaTime());
  const Vec3 p = object().position();
  // Leaving the area of 400 units to either side or 600 up or down ends the piece early: at x =
  // 401 it goes whatever its age. Inside it, dTime reaching lifeTime ends it.
  if (p.x > 400 || p.x < -400 || p.y > 600 || p.y < -600 || dTime >= lifeTime) Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectExplosion, game::TouchObject, "ObjectExplosion") {
  using D = game::ObjectExplosion;
  t.setting("startMessage", &D::startMessage);
  t.setting("onExplodeMessage", &D::onExplodeMessage);
  t.setting("explodeOnTap", &D::explodeOnTap);
  t.setting("explodeOnCollide", &D::explodeOnCollide);
  t.setting("pieceSpeed", &D::pieceSpeed);
  t.setting("pieceLifeTime", &D::pieceLifeTime);
  t.setting("delay", &D::delay);
  t.setting("killOnExplode", &D::killOnExplode);
  t.setting("collidablePieces", &D::collidablePieces);
  t.setting("crashSpriteName", &D::crashSpriteName);
  t.setting("spin", &D::spin);
  t.setting("isActivated", &D::isActivated);
  t.setting("toKill", &D::toKill);
  t.setting("tapTime", &D::tapTime);
  t.setting("audioExplode", &D::audioExplode);
  t.call("Explode", &D::Explode);
}

ENGINE_COMPONENT_NAMED(game::ObjectExplosionChilds, game::ObjectExplosion, "ObjectExplosionChilds") {
  using D = game::ObjectExplosionChilds;
  t.setting("pieceKilledCount", &D::pieceKilledCount);
}

ENGINE_COMPONENT_NAMED(game::ObjectExplosionNew, game::ObjectExplosion, "ObjectExplosionNew") {
  using D = game::ObjectExplosionNew;
  t.setting("pieceNames", &D::pieceNames);
  t.setting("pieceCount", &D::pieceCount);
  t.setting("hideOnAwake", &D::hideOnAwake);
  t.setting("destroyOnExplode", &D::destroyOnExplode);
  t.setting("activated", &D::activated);
  t.setting("completeCount", &D::completeCount);
}

ENGINE_COMPONENT_NAMED(game::ExplosionPiece, game::ObjBase, "ExplosionPiece") {
  using D = game::ExplosionPiece;
  t.setting("lifeTime", &D::lifeTime);
  t.setting("dTime", &D::dTime);
  t.call("setLifeTime", &D::setLifeTime);
}

ENGINE_COMPONENT_NAMED(game::ObjectExplosionSprite, game::ObjectExplosion, "ObjectExplosionSprite") {
  using D = game::ObjectExplosionSprite;
  t.setting("pieceName", &D::pieceName);
  t.setting("pieceNFrom", &D::pieceNFrom);
  t.setting("pieceNTo", &D::pieceNTo);
  // Each unit makes an object, so this is registered through count with kMostCopies instead of as
  // a plain setting.
  t.count("pieceNumber", &D::pieceNumber, engine::kMostCopies);
  t.setting("pieceScale", &D::pieceScale);
  t.setting("piecesMixed", &D::piecesMixed);
  t.setting("epicenter", &D::epicenter);
  t.setting("startFromCenter", &D::startFromCenter);
}
