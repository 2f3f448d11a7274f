/*
 * Shows content as a sequence of slides, or moves a menu between two positions, driven by taps,
 * messages and timers. Both slide components hold one live slide in `slide`: a step works out the
 * next number, deletes the old object and creates the new one through getSlide. ObjectSlider
 * counts with slideNum and dir and times itself with dTime, while ObjectSlideShow sends taps,
 * messages and its frame update through activate, which may refuse a step. ObjectMovingMenu hands
 * its motion to the animation system and learns of the end through a method called by name.
 */
#include "game/behaviours/Sliders.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/ObjectStates.h"
#include "game/framework/sprites/AnimatedSprite.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

namespace {
// An unset setting is an empty string; the first test keeps it from reacting to an empty message.
bool matches(const std::string& setting, const std::string& message) {
  return !setting.empty() && setting == message;
}
}  // namespace

// ---- ObjectSlider -------------------------------------------------------------------

engine::Object* ObjectSlider::savedSlide() const {
  return object().children().empty() ? slide.get() : object().children().front();
}

engine::Object* ObjectSlider::getSlide(int n) {
  return copyTemplateOnto(object(), slideName + std::to_string(n), false, "ObjectSlider");
}

void ObjectSlider::deleteSlide(engine::Object* obj) {
  if (obj) Delete(obj);
}

// The slide saved with the scene is removed first, since the numbered slide made here takes its
// place. getSlide is virtual, so a subclass decides what is built.
void ObjectSlider::OnFirstFrame() {
  deleteSlide(savedSlide());
  if (randomStartSlide) slideNum = world().random().rangeInt(1, slideCount + 1);
  slide = getSlide(slideNum);
}

void ObjectSlider::startPlay() {
  dTime = 0;
  dir = 1;
  isPlay = true;
  // Only the number goes back to 1; the slide on show stays until the next step, which then brings
  // slide 2. A random start keeps its number, so play goes on from the slide picked.
  if (slide && !randomStartSlide) slideNum = 1;
}

// switchOnTap takes precedence over loop. In a loop the tap pauses or resumes, and slideNum, dir
// and dTime are kept, so it continues where it stopped. Without either setting, a tap during play
// is ignored.
void ObjectSlider::onTapAction() {
  if (switchOnTap) {
    updateSlide();
    isPlay = false;
  } else if (loop) {
    isPlay = !isPlay;
  } else if (!isPlay) {
    startPlay();
  }
}

void ObjectSlider::CatchMessage(const std::string& message) {
  if (!matches(startMessage, message)) return;
  startPlay();
  playAudio();
  // A tap message equal to the start message comes back here; the root's
  // nesting limit ends that.
  if (!onTapMessage.empty()) SendMessage(onTapMessage);
}

// With slideCount 3 and frontAndBack, the numbers run 1, 2, 3, 2, 1; reaching 3 turns dir to -1,
// and reaching 1 turns it back to 1. Without frontAndBack the sequence is 1, 2, 3, 1: the step
// after 3 first gives 2 and is then overwritten with 1. Arriving at 1 ends the play unless loop is
// set.
void ObjectSlider::updateSlide() {
  // Taken before the turn at the last slide changes dir below, so it tells which way this step
  // itself was going.
  const bool backward = dir < 0;
  slideNum += dir;
  if (!frontAndBack && backward) {
    slideNum = 1;
    dir = 1;
  }
  if (dir > 0 && slideNum >= slideCount) dir = -1;
  if (slideNum <= 1) {
    if (dir < 0) dir = 1;
    if (!loop) isPlay = false;
  }
  deleteSlide(slide.get());
  slide = getSlide(slideNum);
}

bool ObjectSlider::isTime(float t) const { return t >= (slideNum == slideCount ? slideLastDelay : slideDelay); }

void ObjectSlider::checkAutoPlay() {
  if (!autoPlay) return;
  // While nothing plays, dTime measures the standstill. It is not cleared when play begins, so the
  // wait counts toward the first slide's delay: after a wait of 2 seconds and with slideDelay 0.5,
  // the next update already steps.
  dTime += static_cast<float>(world().deltaTime());
  if (dTime < autoPlayDelay) return;
  isPlay = true;
  slideNum = 1;
  dir = 1;
}

void ObjectSlider::Update_This() {
  if (!isPlay) {
    checkAutoPlay();
    return;
  }
  // During play the same dTime measures how long the current slide has been up. One update makes
  // at most one step and drops the time left over, so a long frame does not skip slides.
  dTime += static_cast<float>(world().deltaTime());
  if (isTime(dTime)) {
    updateSlide();
    dTime = 0;
  }
}

// ---- ObjectSliderSprite -------------------------------------------------------------

void ObjectSliderSprite::OnFirstFrame() {
  // The material must be fetched before the base class runs, because ObjectSlider::OnFirstFrame
  // deletes the saved slide and then calls getSlide, which draws with mat. The shared pointer
  // keeps the material alive after its slide is gone.
  if (engine::Object* saved = savedSlide()) {
    if (auto* r = saved->getComponent<engine::MeshRenderer>()) mat = r->liveMaterial;
  }
  if (!mat)
    engine::log::warning("ObjectSliderSprite: \"" + object().name() +
                         "\" has no slide with a material saved with the scene; its slides draw nothing");
  ObjectSlider::OnFirstFrame();
}

engine::Object* ObjectSliderSprite::getSlide(int n) {
  const std::string name = slideName + std::to_string(n);
  // The picture of that very name; our atlases key their pictures with ".png",
  // so that name is taken when the atlas holds only it.
  std::string picture = name;
  if (mat && mat->texture && name.find(".png") == std::string::npos) {
    // The atlas is looked up by the material's own atlas name, or by the texture's name when that
    // is empty.
    const auto atlas = ResourceManager::getAtlas(world(), mat->atlas.empty() ? mat->texture->name() : mat->atlas);
    if (!atlas->getItem(name) && atlas->getItem(name + ".png")) picture = name + ".png";
  }
  engine::Object* obj = world().createObject(name);
  auto* renderer = obj->addComponent<engine::MeshRenderer>();
  obj->addComponent<engine::MeshFilter>();
  // The slides share this one material, so a change to it shows on whichever slide is up.
  renderer->setSharedMaterial(mat);
  obj->addComponent<SpriteTextureMap2D>()->setPictureName(picture);
  obj->setPosition(object().position());
  obj->setRotation(object().rotation());
  obj->setParent(&object(), true);
  return obj;
}

// ---- ObjectSlideShow ----------------------------------------------------------------

engine::Object* ObjectSlideShow::getSlide(int n) {
  // An index outside the list, including 0 for an empty list, gives no slide; callers must accept
  // nullptr.
  if (n < 0 || n >= static_cast<int>(slideNames.size())) return nullptr;
  return copyTemplateOnto(object(), slideNames[static_cast<size_t>(n)], false, "ObjectSlideShow");
}

void ObjectSlideShow::deleteSlide(engine::Object* obj) {
  if (!obj) return;
  if (auto* filter = obj->getComponent<engine::MeshFilter>()) {
    // Copies of one object share their mesh: empty it only when this slide is its sole holder.
    if (filter->mesh && filter->mesh.use_count() == 1) filter->mesh->clear();
    // Dropping the reference here lowers the share count at once, whenever the object itself goes
    // away.
    filter->mesh.reset();
  }
  Delete(obj);
}

bool ObjectSlideShow::hasAnimation(const engine::Object* obj) {
  if (!obj) return false;
  if (const auto* clip = obj->getComponent<engine::ClipAnimation>(); clip && !clip->clip.empty()) return true;
  return obj->getComponent<AnimatedSprite>() != nullptr;
}

bool ObjectSlideShow::isPlaying(const engine::Object* obj) {
  if (!obj) return false;
  if (const auto* clip = obj->getComponent<engine::ClipAnimation>(); clip && clip->isPlaying()) return true;
  const auto* frames = obj->getComponent<AnimatedSprite>();
  return frames && frames->isPlaying();
}

// Clearing firstPlay comes before the null test, so even a missing slide counts as played and
// activate moves on to stepping. A clip is preferred to a frame animation, the same order as in
// hasAnimation.
void ObjectSlideShow::playSlide() {
  firstPlay = false;
  engine::Object* obj = slide.get();
  if (!obj) return;
  if (auto* clip = obj->getComponent<engine::ClipAnimation>(); clip && !clip->clip.empty()) {
    clip->play(clip->currentClip());
  } else if (auto* frames = obj->getComponent<AnimatedSprite>()) {
    frames->Play();
  }
}

void ObjectSlideShow::OnFirstFrame() {
  deleteSlide(object().children().empty() ? slide.get() : object().children().front());
  slide = getSlide(0);
}

void ObjectSlideShow::onTapAction() {
  auto word = [](bool b) { return b ? std::string("True") : std::string("False"); };
  engine::log::info("onTapAction: " + word(hasAnimation(slide.get())) + " " + word(isPlaying(slide.get())));
  activate();
}

void ObjectSlideShow::CatchMessage(const std::string& message) {
  if (matches(startMessage, message)) onTapAction();
}

// A request passes only when slideDelay has gone by since the last step and the current animation
// has ended. playStarted is set before these tests, so even a refused tap lets Update_This try
// again, provided loop is on or the show has left slide 0.
void ObjectSlideShow::activate() {
  playStarted = true;
  const double now = world().time();
  if (now - lastTime < slideDelay) return;
  if (hasAnimation(slide.get()) && isPlaying(slide.get())) return;
  engine::log::info("activate");
  lastTime = now;
  // The first accepted request plays the animation of the slide already on show; later ones move
  // to the next slide. A first slide without animation is left at once.
  if (firstPlay && hasAnimation(slide.get()))
    playSlide();
  else
    updateSlide();
}

void ObjectSlideShow::updateSlide() {
  if (slideNames.empty()) return;
  slideNum = (slideNum + 1) % static_cast<int>(slideNames.size());
  // The new copy is made before the old one is deleted. When both come from the same template they
  // share a mesh, and the new holder keeps deleteSlide from emptying it.
  engine::Object* next = getSlide(slideNum);
  deleteSlide(slide.get());
  slide = next;
  if (next) next->setParent(object().parent(), true);
  playSlide();
}

// With three slides and neither loop nor autoPlay, a started show runs from slide 1 to slide 2 by
// itself and stops there; a further tap wraps to slide 0. The last-slide test comes at the end
// because it overrides both playOnAwake and loop.
void ObjectSlideShow::Update_This() {
  bool go = playOnAwake && firstPlay;
  if (playStarted && (loop || slideNum != 0)) go = true;
  if (slideNum == static_cast<int>(slideNames.size()) - 1 && !autoPlay) go = false;
  if (go) activate();
}

// ---- ObjectMovingMenu ---------------------------------------------------------------

void ObjectMovingMenu::OnFirstFrame() {
  Init();
  // Recorded after Init, so a position set there by a subclass becomes the base, and before
  // moveFront, which aims relative to it.
  basePos = object().localPosition();
  if (startOnAwake) moveFront();
}

void ObjectMovingMenu::MoveTo(engine::Vec3 position, const std::string& completion) {
  engine::AnimArgs args;
  args.time = moveTime;
  args.local = true;
  // The completion text must equal a name registered with t.call at the end of the file, such as
  // "onMoveTo".
  args.onComplete = completion;
  engine::anim::moveTo(&object(), position, args);
}

void ObjectMovingMenu::moveFront() {
  dir = 1;
  // The target is computed from basePos, not from the present position, so reversing halfway adds
  // no drift. A base of (100, 50, 0) and the default offset give (100, -450, 0).
  MoveTo(basePos + moveTo, "onMoveTo");
  playAudio(audioFront);
}

void ObjectMovingMenu::moveBack() {
  dir = -1;
  MoveTo(basePos, "onMoveBack");
  playAudio(audioBack);
}

void ObjectMovingMenu::onMoveTo() { SendMessage(onMoveToMessage); }

void ObjectMovingMenu::onMoveBack() {
  dir = 0;
  SendMessage(onMoveBackMessage);
}

void ObjectMovingMenu::onTapAction() {
  // dir is 1 from the start of the outward move, so a tap during it already turns the menu back; a
  // tap during the return sends it out again.
  if (dir > 0)
    moveBack();
  else
    moveFront();
}

void ObjectMovingMenu::CatchMessage(const std::string& message) {
  // A tap message equal to messageToStart comes back here; the root's nesting limit ends that.
  if (matches(messageToStart, message)) activateOnTap();
  if (matches(messageToFront, message)) moveFront();
  if (matches(messageToBack, message)) moveBack();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectSlider, game::TouchObject, "ObjectSlider") {
  t.setting("startMessage", &game::ObjectSlider::startMessage);
  t.setting("slideName", &game::ObjectSlider::slideName);
  t.setting("slideCount", &game::ObjectSlider::slideCount);
  t.setting("slideDelay", &game::ObjectSlider::slideDelay);
  t.setting("slideLastDelay", &game::ObjectSlider::slideLastDelay);
  t.setting("switchOnTap", &game::ObjectSlider::switchOnTap);
  t.setting("autoPlay", &game::ObjectSlider::autoPlay);
  t.setting("autoPlayDelay", &game::ObjectSlider::autoPlayDelay);
  t.setting("frontAndBack", &game::ObjectSlider::frontAndBack);
  t.setting("loop", &game::ObjectSlider::loop);
  t.setting("randomStartSlide", &game::ObjectSlider::randomStartSlide);
  t.setting("slide", &game::ObjectSlider::slide);
  t.setting("dTime", &game::ObjectSlider::dTime);
  t.setting("isPlay", &game::ObjectSlider::isPlay);
  t.setting("slideNum", &game::ObjectSlider::slideNum);
  t.setting("dir", &game::ObjectSlider::dir);
  t.call("startPlay", &game::ObjectSlider::startPlay);
  t.call("updateSlide", &game::ObjectSlider::updateSlide);
}

// mat is not registered, as it is taken anew from the saved slide at the first frame.
ENGINE_COMPONENT_NAMED(game::ObjectSliderSprite, game::ObjectSlider, "ObjectSliderSprite") {}

ENGINE_COMPONENT_NAMED(game::ObjectSlideShow, game::TouchObject, "ObjectSlideShow") {
  t.setting("startMessage", &game::ObjectSlideShow::startMessage);
  t.setting("playOnAwake", &game::ObjectSlideShow::playOnAwake);
  t.setting("autoPlay", &game::ObjectSlideShow::autoPlay);
  t.setting("loop", &game::ObjectSlideShow::loop);
  t.setting("slideDelay", &game::ObjectSlideShow::slideDelay);
  t.setting("slideNames", &game::ObjectSlideShow::slideNames);
  t.setting("slide", &game::ObjectSlideShow::slide);
  t.setting("slideNum", &game::ObjectSlideShow::slideNum);
  t.setting("firstPlay", &game::ObjectSlideShow::firstPlay);
  t.setting("playStarted", &game::ObjectSlideShow::playStarted);
  t.call("activate", &game::ObjectSlideShow::activate);
}

ENGINE_COMPONENT_NAMED(game::ObjectMovingMenu, game::TouchObject, "ObjectMovingMenu") {
  t.setting("audioFront", &game::ObjectMovingMenu::audioFront);
  t.setting("audioBack", &game::ObjectMovingMenu::audioBack);
  t.setting("moveTo", &game::ObjectMovingMenu::moveTo);
  t.setting("moveTime", &game::ObjectMovingMenu::moveTime);
  t.setting("onMoveToMessage", &game::ObjectMovingMenu::onMoveToMessage);
  t.setting("onMoveBackMessage", &game::ObjectMovingMenu::onMoveBackMessage);
  t.setting("startOnAwake", &game::ObjectMovingMenu::startOnAwake);
  t.setting("messageToStart", &game::ObjectMovingMenu::messageToStart);
  t.setting("messageToFront", &game::ObjectMovingMenu::messageToFront);
  t.setting("messageToBack", &game::ObjectMovingMenu::messageToBack);
  t.setting("basePos", &game::ObjectMovingMenu::basePos);
  t.setting("dir", &game::ObjectMovingMenu::dir);
  t.call("moveFront", &game::ObjectMovingMenu::moveFront);
  t.call("moveBack", &game::ObjectMovingMenu::moveBack);
  // These two are the completion names passed to MoveTo; renaming one means changing both places.
  t.call("onMoveTo", &game::ObjectMovingMenu::onMoveTo);
  t.call("onMoveBack", &game::ObjectMovingMenu::onMoveBack);
}
