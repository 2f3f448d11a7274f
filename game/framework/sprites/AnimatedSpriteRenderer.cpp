/*
 * Plays a list of pictures through a chain of timed waits instead of a per-frame update. Play
 * shows picture n and starts a wait; when that ends, AddN moves n and Play is called again as long
 * as dir is not 0. The pictures go to the canvas image if one is set, otherwise to the object's
 * sprite renderer.
 */
#include "game/framework/sprites/AnimatedSpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void AnimatedSpriteRenderer::OnFirstFrame() {
  if (startOnAwake) Play();
}

void AnimatedSpriteRenderer::Play() {
  if (caders.empty()) {
    if (!emptyLogged_) engine::log::warning("AnimatedSpriteRenderer \"" + object().name() + "\": no pictures to show");
    emptyLogged_ = true;
    return;
  }
  if (dir == 0) dir = 1;
  SetCader(n);
  IENext(getDelay(n));
}

void AnimatedSpriteRenderer::IENext(float wait) {
  // A Play while a wait is pending starts a second one; the earlier ends first
  // and cancels the later, so one chain goes on.
  nextWait = waitSeconds(wait, [this] {
    if (nextWait) cancelWait(nextWait);
    nextWait = 0;
    AddN();
    if (dir != 0) Play();
  });
}

float AnimatedSpriteRenderer::getDelay(int index) const {
  // Index 0 is tested first, so a list with one picture uses delay and not lastCaderDelay.
  if (index == 0) return delay;
  if (index == static_cast<int>(caders.size()) - 1 && dir == 1) return lastCaderDelay;
  return caderDelay;
}

void AnimatedSpriteRenderer::SetCader(int index) {
  // This also covers Stop and Reset on an empty list, which ask for index 0.
  if (index < 0 || index >= static_cast<int>(caders.size())) return;
  const engine::PictureRef& picture = caders[static_cast<size_t>(index)];
  if (engine::CanvasImage* img = image.get()) {
    img->setPicture(picture.name);
    img->setAlpha(picture.empty() ? 0.0f : 1.0f);
    return;
  }
  if (!sprRenderer) sprRenderer = object().getComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = sprRenderer.get()) r->setPicture(picture.name);
}

// With three pictures n runs 0, 1, 2, 0 when oneWay is set. Otherwise it runs 0, 1, 2, 2, 1, 0, 1:
// the last picture gets two waits, lastCaderDelay going forward and then caderDelay with dir at
// -1.
void AnimatedSpriteRenderer::AddN() {
  const int last = static_cast<int>(caders.size()) - 1;
  n += dir;
  if (n > last) {
    if (oneWay) {
      n = 0;
      dir = 1;
    } else {
      dir = -1;
      n = last;
    }
  }
  if (n < 0) n = 0;
  if (n == 0 && dir == -1) dir = 1;
}

// n is kept, so a later Play resumes near where it stopped, while Reset starts over at 0. A
// pending wait is not cancelled; if dir is still 0 when it ends, n stays put and the chain stops
// there.
void AnimatedSpriteRenderer::Stop() {
  dir = 0;
  SetCader(0);
}

void AnimatedSpriteRenderer::Reset() {
  n = 0;
  dir = 0;
  SetCader(0);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::AnimatedSpriteRenderer, engine::Component, "AnimatedSpriteRenderer") {
  using T = game::AnimatedSpriteRenderer;
  t.setting("image", &T::image);
  t.setting("caders", &T::caders);
  t.setting("startOnAwake", &T::startOnAwake);
  t.setting("oneWay", &T::oneWay);
  t.setting("caderDelay", &T::caderDelay);
  t.setting("lastCaderDelay", &T::lastCaderDelay);
  t.setting("delay", &T::delay);
  t.call("Play", &T::Play);
  t.call("Stop", &T::Stop);
  t.call("Reset", &T::Reset);
}
