/*
 * Gives scene components their common services: tree searches by name or id, messages to and from
 * the root, guarded sound, alpha, clip animation, freezing and deletion. Messages travel through
 * ROOT, which initROOT makes on demand; SendMessage is the exception and climbs the tree from its
 * own object. The playAudio overloads choose or check a clip and end in the one without arguments,
 * where the mute flag and the shared audioList decide whether it starts. That list, mute and Root
 * are static, so one component's sound can hold back another's. The macro at the end registers the
 * settings and the methods callable by name.
 */
#include "game/framework/root/ObjBase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/Tintable.h"
#include "engine/audio/Audio.h"
#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "game/framework/root/ROOT.h"

namespace game {

using engine::Object;

bool ObjBase::mute = false;
engine::Handle<Object> ObjBase::Root;
std::vector<AudioData> ObjBase::audioList;

void ObjBase::OnPause(bool) {}
void ObjBase::CatchMessage(const std::string&) {}
void ObjBase::onFreeze() {}
void ObjBase::onUnfreeze() {}

// ---- lookup ----------------------------------------------------------------

Object* ObjBase::findWithNameDeep(const std::string& findName) const {
  return findWithNameDeep(&object(), findName);
}

// Depth first, with each child tested before its own descendants. A match deep under the first
// child therefore wins over a direct second child of the same name. Null is accepted and finds
// nothing.
Object* ObjBase::findWithNameDeep(Object* objParent, const std::string& findName) {
  if (!objParent) return nullptr;
  for (Object* child : objParent->children()) {
    if (child->name() == findName) return child;
    if (Object* hit = findWithNameDeep(child, findName)) return hit;
  }
  return nullptr;
}

std::vector<Object*> ObjBase::findWithNameDeepArray(Object* objParent, const std::string& findName) {
  std::vector<Object*> out;
  if (!objParent) return out;
  for (Object* child : objParent->children()) {
    if (child->name() == findName) {
      out.push_back(child);
    } else {
      // Only a child that does not match is searched inside, so two nested objects of the same
      // name yield just the outer one.
      auto inner = findWithNameDeepArray(child, findName);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

std::vector<Object*> ObjBase::findWithNameDeepSet(const std::string& findName) const {
  return findWithNameDeepArray(&object(), findName);
}

std::vector<Object*> ObjBase::findWithNameDeepSet(Object* objParent, const std::string& findName) {
  return findWithNameDeepArray(objParent, findName);
}

std::vector<Object*> ObjBase::GetChildsList() const { return GetChildsList(&object()); }

std::vector<Object*> ObjBase::GetChildsList(Object* objParent) {
  if (!objParent) return {};
  // The list is returned by value, so a caller may reparent or delete children while walking it.
  return objParent->children();
}

std::vector<Object*> ObjBase::GetChildsList(Object* parentObj, const std::string& containerName) {
  // A missing container comes back as null, which the one-argument overload turns into an empty
  // list.
  return GetChildsList(findWithNameDeep(parentObj, containerName));
}

int ObjBase::getChildCount() const { return GetChildCount(&object()); }

int ObjBase::GetChildCount(Object* obj) {
  if (!obj) return 0;
  int n = 0;
  // Each child counts as one plus everything below it: two children, one of them with three
  // leaves, give 1 + (1 + 3) = 5. The starting object is not counted.
  for (Object* child : obj->children()) n += 1 + GetChildCount(child);
  return n;
}

Object* ObjBase::findObjectById(Object* objParent, uint64_t id) {
  if (!objParent) return nullptr;
  // Unlike the search by name, the starting object itself can be the answer.
  if (objParent->id() == id) return objParent;
  for (Object* child : objParent->children())
    if (Object* hit = findObjectById(child, id)) return hit;
  return nullptr;
}

Object* ObjBase::findObjectById(const std::vector<Object*>& objs, uint64_t id) {
  for (Object* o : objs)
    if (o && o->id() == id) return o;
  return nullptr;
}

// ---- messages --------------------------------------------------------------

void ObjBase::SendMessage(const std::string& message) {
  if (message.empty()) return;
  object().sendUpwards("MessageManager", message);
}

void ObjBase::SendMessageUp(const std::string& message) {
  if (message.empty()) return;
  initROOT();
  // The message is dropped quietly if there is still no ROOT instance, for example when no world
  // exists to make one in.
  if (ROOT* root = ROOT::Instance.get()) root->MessageManager(message);
}

void ObjBase::SendMessageDown(const std::string& message) {
  if (message.empty()) return;
  initROOT();
  if (ROOT* root = ROOT::Instance.get()) root->SendMessageDown(message);
}

void ObjBase::initROOT() {
  // Any live Root is enough here; only the overload with a world compares which world it belongs
  // to.
  if (Root) return;
  if (engine::World* world = engine::World::current()) {
    initROOT(*world);
  } else {
    engine::log::error("ObjBase: no world to make \"Root\" in");
  }
}

void ObjBase::initROOT(engine::World& world) {
  // A root of another (older) world does not count: tests make many worlds.
  if (Object* existing = Root.get(); existing && &existing->world() == &world) return;
  Object* root = world.createObject("Root");
  // Root is set before the ROOT component is added, so code that runs during the adding and asks
  // for the root finds this object instead of making a second one.
  Root = root;
  root->addComponent<ROOT>();
}

// ---- sound -----------------------------------------------------------------

engine::SoundSource* ObjBase::GetAudioSource() {
  // The handle caches the source; when it is empty the object is searched, and a source is added
  // only if it has none.
  if (engine::SoundSource* s = audioSource.get()) return s;
  engine::SoundSource* s = object().getComponent<engine::SoundSource>();
  if (!s) s = object().addComponent<engine::SoundSource>();  // plays only when asked
  audioSource = s;
  return s;
}

// All other playAudio overloads end here. The clip to play is the one already set on the source,
// and a null result means that nothing was started.
engine::SoundSource* ObjBase::playAudio() {
  engine::SoundSource* source = GetAudioSource();
  if (mute || !source) return nullptr;
  const auto now = static_cast<float>(world().timeOf(&object()));
  // Keep the clips started at most the window before now; one "started" later
  // than now belongs to an earlier world's clock and no longer counts.
  std::erase_if(audioList, [&](const AudioData& d) {
    // With the window of 0.25 s, a clip started at 10.0 is still listed at 10.2 (age 0.2) and is
    // removed at 10.3 (age 0.3).
    const float age = now - d.startTime;
    return age < 0 || age > kSameClipWindow;
  });
  if (source->hasClip()) {
    const std::string& name = source->clip.name;
    // Clips are compared by name across all components, because the list is static. A refused
    // request adds no entry, so the window runs from the last real start and repeated requests do
    // not prolong it.
    for (const AudioData& d : audioList)
      if (d.clip.name == name) return nullptr;
  }
  audioList.push_back(AudioData{source->clip, now});
  // Engine sources never fade with position, so nothing more to set here.
  source->play();
  return source;
}

engine::SoundSource* ObjBase::playAudio(const engine::SoundRef& clip) {
  if (clip.empty() || mute) return nullptr;
  engine::SoundSource* source = GetAudioSource();
  if (!source) return nullptr;
  // The clip is set before the guard is asked, so the source holds the new clip even when
  // playAudio then refuses to start it.
  source->setClip(clip.name);
  return playAudio();
}

engine::SoundSource* ObjBase::playAudio(const std::vector<engine::SoundRef>& clips) {
  if (clips.empty()) return nullptr;
  // The empty check above must stay first, since a draw below zero has no valid result to index
  // with.
  const int pick = world().random().below(static_cast<int>(clips.size()));
  return playAudio(clips[static_cast<size_t>(pick)]);
}

engine::SoundSource* ObjBase::playAudio(const std::string& clipName) {
  if (clipName.empty() || mute) return nullptr;
  // An unknown name stops here, before the source's present clip is replaced.
  if (!world().service<engine::Audio>().clip(clipName)) return nullptr;
  return playAudio(engine::SoundRef{clipName});
}

engine::SoundSource* ObjBase::PlayAudio(Object* obj, const engine::SoundRef& clip) {
  if (!obj) return nullptr;
  ObjBase* base = obj->getComponent<ObjBase>();
  // The sound then plays from the given object's own source; an object without any ObjBase gets a
  // plain one for this.
  if (!base) base = obj->addComponent<ObjBase>();
  return base->playAudio(clip);
}

bool ObjBase::IsAudioPlaying() const {
  const engine::SoundSource* s = audioSource.get();
  // Looks for a source but does not add one, so asking leaves the object unchanged.
  if (!s) s = object().getComponent<engine::SoundSource>();
  return s && s->isPlaying();
}

// ---- appearance ------------------------------------------------------------

void ObjBase::SetAlpha(Object* obj, float a) {
  if (!obj) return;
  for (engine::Tintable* t : obj->getComponents<engine::Tintable>()) {
    engine::Color c = t->color();
    c.a = a;
    t->setColor(c);
  }
  for (Object* child : obj->children()) SetAlpha(child, a);
}

float ObjBase::GetAlpha(Object* obj) {
  // Follows only the first child at each level and returns the first tint met, so a tinted second
  // child is not seen.
  for (Object* o = obj; o; o = o->children().empty() ? nullptr : o->children().front())
    if (engine::Tintable* t = o->getComponent<engine::Tintable>()) return t->color().a;
  return 1;
}

void ObjBase::RedrawSprite(Object* obj) {
  if (!obj) return;
  obj->invoke("Redraw");
  // Walks a copy of the child list, because a Redraw handler may add or remove children during the
  // loop.
  for (Object* child : std::vector<Object*>(obj->children())) RedrawSprite(child);
}

// ---- clip animations -------------------------------------------------------

void ObjBase::SetAnimation(engine::ClipAnimation* anime, const engine::ClipRef& clip) {
  if (!anime || clip.empty()) return;
  // A clip the animation lacks is added first; if that fails, the previous clip stays selected.
  if (!anime->hasClip(clip.name) && !anime->addClip(clip.name)) return;
  anime->clip = clip;
}

void ObjBase::PlayAnimation(engine::ClipAnimation* anime, const engine::ClipRef& clip, double duration) {
  if (!anime || clip.empty()) return;
  SetAnimation(anime, clip);
  // SetAnimation reports no failure, so this comparison detects one and keeps the old clip from
  // being played in place of the requested one.
  if (anime->currentClip() != clip.name) return;
  if (duration > 0)
    if (auto* state = anime->current()) state->speed = static_cast<float>(state->length() / duration);
  anime->play(clip.name);
}

void ObjBase::SetAnimationSpeed(engine::ClipAnimation* anime, float speed) {
  if (!anime || anime->currentClip().empty()) return;
  if (auto* state = anime->state(anime->currentClip())) state->speed = speed;
}

void ObjBase::playAnimation(const engine::ClipRef& clip) {
  auto* anime = object().getComponent<engine::ClipAnimation>();
  if (!anime) anime = object().addComponent<engine::ClipAnimation>();
  PlayAnimation(anime, clip);
}

// Sets are recognised by the address of the caller's vector, not by content, so the caller must
// pass the same long-lived vector each time to keep its shuffle bag. The pointer returned lasts
// only until animDataList next grows.
AnimationData* ObjBase::getAnimData(const std::vector<engine::ClipRef>& clips) {
  for (size_t i = 0; i < animDataKeys_.size(); ++i)
    if (animDataKeys_[i] == &clips) return &animDataList[i];
  return nullptr;
}

void ObjBase::playAnimation(const std::vector<engine::ClipRef>& clips) {
  if (clips.empty()) return;
  AnimationData* data = getAnimData(clips);
  if (!data) {
    // Both lists must grow together, because getAnimData uses an index found in animDataKeys_ to
    // read animDataList.
    animDataList.push_back(AnimationData{clips, Randomizer(static_cast<int>(clips.size()))});
    animDataKeys_.push_back(&clips);
    data = &animDataList.back();
  }
  const int pick = data->rnd.GetRandom();
  // The bag was sized on first use. If the caller's vector has since become shorter, a draw can
  // lie past its end and nothing is played.
  if (pick < 0 || pick >= static_cast<int>(clips.size())) return;
  playAnimation(clips[static_cast<size_t>(pick)]);
}

// ---- freeze ----------------------------------------------------------------

void ObjBase::freeze() {
  // Returning before the loop is what shields the whole subtree, not just this component.
  if (ignoreFreeze) return;
  frozen = true;
  onFreeze();
  // The children are copied because onFreeze hooks may change the tree. The walk passes through
  // ObjBase components only, so it goes no deeper below a child that has none.
  for (Object* child : std::vector<Object*>(object().children()))
    for (ObjBase* c : child->getComponents<ObjBase>()) c->freeze();
}

void ObjBase::unfreeze() {
  if (ignoreFreeze) return;
  frozen = false;
  onUnfreeze();
  for (Object* child : std::vector<Object*>(object().children()))
    for (ObjBase* c : child->getComponents<ObjBase>()) c->unfreeze();
}

// ---- deletion and miscellany -----------------------------------------------

void ObjBase::Delete(Object* obj) {
  // An object already destroyed is skipped, so a repeated Delete does nothing.
  if (!obj || obj->destroyed()) return;
  engine::World& world = obj->world();
  engine::DispatchGuard guard(world);
  // The meshes are let go first, then the tree goes in one destroy: a child
  // at a time would leave its parent's list from the front, each at the cost
  // of the whole list.
  for (engine::MeshFilter* filter : obj->getComponentsInChildren<engine::MeshFilter>(true)) filter->mesh.reset();
  world.destroy(obj);
}

void ObjBase::flip(Object* obj) {
  if (obj) {
    engine::Vec3 s = obj->localScale();
    s.z = -s.z;
    obj->setLocalScale(s);
    // Negating z and then turning 180 degrees about y mirrors the object left to right: the local
    // point (1, 1, 1) becomes (1, 1, -1) and then (-1, 1, 1). A second flip restores it.
    obj->setLocalRotation(obj->localRotation() * engine::Quat::euler({0, 180, 0}));
  }
  // The flag belongs to this component, whichever object was passed, and toggles for null too.
  isFlipped = !isFlipped;
}

bool ObjBase::PointInRange(engine::Vec3 pos) {
  if (auto* box = object().getComponent<engine::BoxCollider>()) {
    const engine::Vec3 c = object().position() + box->center;
    // Only x and y are compared, edges included: a box 2 wide centred at x = 5 accepts 4 to 6.
    return std::abs(pos.x - c.x) <= box->size.x / 2 && std::abs(pos.y - c.y) <= box->size.y / 2;
  }
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return false;
  const engine::Vec3 screen = cam->worldToScreen(pos);
  engine::RaycastHit hit;
  if (!world().service<engine::PhysicsWorld>().raycast(cam->screenPointToRay({screen.x, screen.y}), hit))
    return false;
  // The ray's hit must be this very object; a collider on a child, or another object in front,
  // gives false.
  return hit.object == &object();
}

std::vector<std::pair<std::string, std::string>> ObjBase::Hash(const std::vector<std::string>& args) {
  if (args.size() % 2 != 0) {
    engine::log::error("Error: Hash requires an even number of arguments!");
    return {};
  }
  std::vector<std::pair<std::string, std::string>> out;
  // Pairs keep the order of the list, and repeated keys are all kept.
  for (size_t i = 0; i < args.size(); i += 2) out.emplace_back(args[i], args[i + 1]);
  return out;
}

// Reverses bytes, not characters, so it suits ASCII text such as the digits intToString gives it.
std::string ObjBase::invertString(const std::string& str) { return std::string(str.rbegin(), str.rend()); }

std::string ObjBase::intToString(long long n) {
  // Reversing lets the groups of three be counted from the units: 12345 becomes "54321", then "543
  // 21", then "12 345".
  const std::string reversed = invertString(std::to_string(n));
  std::string grouped;
  for (size_t i = 0; i < reversed.size(); ++i) {
    if (i > 0 && i % 3 == 0) grouped += ' ';
    grouped += reversed[i];
  }
  return invertString(grouped);
}

void ObjBase::ResetForTests() {
  mute = false;
  // Only the handle is forgotten; the root object itself is not destroyed here.
  Root.reset();
  audioList.clear();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjBase, engine::Component, "ObjBase") {
  t.setting("ignoreFreeze", &game::ObjBase::ignoreFreeze);
  t.setting("free", &game::ObjBase::free);
  t.call("CatchMessage", &game::ObjBase::CatchMessage);
  t.call("OnPause", &game::ObjBase::OnPause);
  t.call("freeze", &game::ObjBase::freeze);
  t.call("unfreeze", &game::ObjBase::unfreeze);
  // The cast picks the overload without arguments, since the name alone would be ambiguous.
  t.call("Delete", static_cast<void (game::ObjBase::*)()>(&game::ObjBase::Delete));
}
