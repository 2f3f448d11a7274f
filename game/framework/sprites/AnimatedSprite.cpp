/*
 * Steps sprites through numbered pictures by game time or by tap. In both classes dir is the
 * motor: starting sets it to 1, Update_This waits for the delay that fits the current picture, and
 * switchCader moves by dir, turns or stops at the ends and then draws. The two differ in what the
 * position means, a picture number in AnimatedSprite and an index into caders in
 * AnimatedSpriteCaders. OnFirstFrame must run before stepping, since it sets the starting position
 * and resolves a negative top position.
 */
#include "game/framework/sprites/AnimatedSprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

namespace {

// In seconds this is about 115 days. Update_This already returns early for switchOnTap, so
// stepping by time is off in that mode anyway.
constexpr float kTapOnlyDelay = 10000000.0f;

bool listed(const std::vector<std::string>& list, const std::string& message) {
  return std::find(list.begin(), list.end(), message) != list.end();
}

// The lower bound wins when the bounds cross: with lo 0 and hi -1 the result is 0.
int keepWithin(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

SpriteTextureMap2D* ensureSprite(engine::Object& obj) {
  if (auto* s = obj.getComponent<SpriteTextureMap2D>()) return s;
  return obj.addComponent<SpriteTextureMap2D>();
}

}  // namespace

// ---- AnimatedSprite ---------------------------------------------------------

void AnimatedSprite::OnCreated() { ensureSprite(object()); }

void AnimatedSprite::OnFirstFrame() {
  onTapMessageOn = false;  // onTapAction sends it
  currCader = firstCader;
  // Resolved only here, so a lastCader changed later does not move the picture that gets
  // lastCaderDelay.
  if (topCader < 0) topCader = lastCader;
  spr = object().getComponent<SpriteTextureMap2D>();
  if (startOnAwake) dir = 1;
  if (switchOnTap) loopDelay = caderDelay = lastCaderDelay = kTapOnlyDelay;
  updateCader();
}

void AnimatedSprite::Update_This() {
  if (dir == 0 || switchOnTap) return;
  float wait = currCader == topCader ? lastCaderDelay : caderDelay;
  // This comes second so that the loop delay wins when the first picture is also the top one.
  if (currCader == firstCader && isLoopDelay) wait = loopDelay;
  if (world().timeOf(&object()) - lastCaderTime >= static_cast<double>(wait)) switchCader();
}

// One step. With pictures 1 to 3, frontAndBack on and loop off, a start at 1 shows 2, 3, 2, 1:
// reaching 3 sets dir to -1, and coming back to 1 sets it to 0.
void AnimatedSprite::switchCader() {
  isLoopDelay = false;
  lastCaderTime = world().timeOf(&object());
  currCader = keepWithin(currCader + dir, firstCader, lastCader);
  // The flag was set by an earlier step that reached the last picture, so the message goes out one
  // step after that.
  if (goLoop) {
    SendMessage(onLoopMessage);
    goLoop = false;
  }
  if (currCader == lastCader) {
    if (frontAndBack) {
      dir = -1;
    } else {
      if (loop) {
        currCader = firstCader;
        isLoopDelay = true;
      } else {
        dir = 0;
      }
      goLoop = true;
    }
  }
  // This runs after the check for the last picture, so a range of one picture is handled in a
  // single step: dir becomes -1 above and is set to 1 or 0 here.
  if (currCader == firstCader && dir == -1) {
    if (loop) {
      dir = 1;
      isLoopDelay = true;
    } else {
      dir = 0;
    }
  }
  updateCader();
}

// Sends the tap message itself, as OnFirstFrame turned onTapMessageOn off. A running animation is
// not restarted by a tap. With switchOnTap and pictures 1 to 3, the first tap sets the position to
// 1 and steps at once, so picture 2 appears.
void AnimatedSprite::onTapAction() {
  SendMessage(onTapMessage);
  if (dir == 0) {
    dir = 1;
    currCader = firstCader;
  }
  if (switchOnTap) switchCader();
}

// Neither draws nor touches lastCaderTime. After a rest longer than the current wait, the first
// step therefore comes at the next update.
void AnimatedSprite::Play() {
  if (dir != 0) return;
  dir = 1;
  currCader = firstCader;
}

void AnimatedSprite::Stop() {
  dir = 0;
  currCader = firstCader;
  updateCader();
}

void AnimatedSprite::CatchMessage(const std::string& message) {
  // Message settings left unset are empty strings, so an empty broadcast would match them and
  // start, reset and stop the animation.
  if (message.empty()) return;
  if (listed(messagesToStart, message) || message == startMessage) activateOnTap();
  if (message == messageToReset) {
    currCader = firstCader;
    // dir is left alone here, so a running animation carries on from the first picture; the stop
    // branch below also clears it.
    updateCader();
  }
  if (listed(messagesToStop, message) || message == messageToStop) {
    currCader = firstCader;
    updateCader();
    dir = 0;
  }
}

void AnimatedSprite::updateCader() {
  if (!spr) spr = object().getComponent<SpriteTextureMap2D>();
  if (SpriteTextureMap2D* s = spr.get()) s->setPictureName(cadersName + std::to_string(currCader) + ".png");
}

// ---- AnimatedSpriteCaders ---------------------------------------------------

void AnimatedSpriteCaders::OnCreated() { ensureSprite(object()); }

void AnimatedSpriteCaders::OnFirstFrame() {
  onTapMessageOn = false;
  currIndex = 0;  // shown at the first step; the sprite keeps its own picture until then
  // For the three default entries this is 2. An empty list gives -1, and switchCader deals with
  // that case.
  if (topIndex < 0) topIndex = lastIndex();
  spr = object().getComponent<SpriteTextureMap2D>();
  if (startOnAwake) dir = 1;
  if (switchOnTap) loopDelay = caderDelay = lastCaderDelay = kTapOnlyDelay;
}

void AnimatedSpriteCaders::Update_This() {
  if (dir == 0 || switchOnTap) return;
  float wait = currIndex == topIndex ? lastCaderDelay : caderDelay;
  if (currIndex == 0 && isLoopDelay) wait = loopDelay;
  if (world().timeOf(&object()) - lastCaderTime >= static_cast<double>(wait)) switchCader();
}

void AnimatedSpriteCaders::switchCader() {
  // Without this exit an empty list would have a last index of -1. Clearing dir ends the timed
  // steps, and emptyLogged_ keeps the warning to one line per component.
  if (caders.empty()) {
    if (!emptyLogged_) engine::log::warning("AnimatedSpriteCaders \"" + object().name() + "\": no pictures to show");
    emptyLogged_ = true;
    dir = 0;
    return;
  }
  const int last = lastIndex();
  isLoopDelay = false;
  lastCaderTime = world().timeOf(&object());
  currIndex = keepWithin(currIndex + dir, 0, last);
  if (currIndex == last) {
    // With the default list 1, 2, 1 and default settings, the steps visit indices 1, 2, 1, 0 and
    // show pictures 2, 1, 2, 1 before dir becomes 0.
    if (frontAndBack) {
      dir = -1;
    } else if (loop) {
      currIndex = 0;
      isLoopDelay = true;
    } else {
      dir = 0;
    }
  }
  if (currIndex == 0 && dir == -1) {
    if (loop) {
      dir = 1;
      isLoopDelay = true;
    } else {
      dir = 0;
    }
  }
  engine::log::info(std::to_string(currIndex) + " pic=" + currentPicture());
  updateCader();
}

// Unlike in AnimatedSprite, the tap message is sent only when the animation was stopped, so taps
// that step through pictures stay silent while dir is not 0.
void AnimatedSpriteCaders::onTapAction() {
  if (dir == 0) {
    SendMessage(onTapMessage);
    Play();
  }
  if (switchOnTap) switchCader();
}

void AnimatedSpriteCaders::Play() {
  engine::log::info("play --- " + object().name());
  if (dir != 0) return;
  dir = 1;
  currIndex = 0;
}

void AnimatedSpriteCaders::CatchMessage(const std::string& message) {
  if (!startMessage.empty() && message == startMessage) activateOnTap();
}

std::string AnimatedSpriteCaders::currentPicture() const {
  // Covers the index -1 held before the first frame as well as an empty list; updateCader then
  // leaves the sprite's picture as it is.
  if (currIndex < 0 || currIndex > lastIndex()) return {};
  return cadersName + std::to_string(caders[static_cast<size_t>(currIndex)]) + ".png";
}

void AnimatedSpriteCaders::updateCader() {
  const std::string pic = currentPicture();
  if (pic.empty()) return;
  if (!spr) spr = object().getComponent<SpriteTextureMap2D>();
  if (SpriteTextureMap2D* s = spr.get()) s->setPictureName(pic);
}

}  // namespace game

// currCader and dir are not registered as settings; OnFirstFrame derives the starting position
// from firstCader and the direction from startOnAwake.
ENGINE_COMPONENT_NAMED(game::AnimatedSprite, game::TouchObject, "AnimatedSprite") {
  using T = game::AnimatedSprite;
  t.setting("onLoopMessage", &T::onLoopMessage);
  t.setting("startMessage", &T::startMessage);
  t.setting("messagesToStart", &T::messagesToStart);
  t.setting("messageToReset", &T::messageToReset);
  t.setting("messageToStop", &T::messageToStop);
  t.setting("messagesToStop", &T::messagesToStop);
  t.setting("startOnAwake", &T::startOnAwake);
  t.setting("cadersName", &T::cadersName);
  t.setting("firstCader", &T::firstCader);
  t.setting("lastCader", &T::lastCader);
  t.setting("caderDelay", &T::caderDelay);
  t.setting("lastCaderDelay", &T::lastCaderDelay);
  t.setting("frontAndBack", &T::frontAndBack);
  t.setting("loop", &T::loop);
  t.setting("loopDelay", &T::loopDelay);
  t.setting("switchOnTap", &T::switchOnTap);
  t.setting("topCader", &T::topCader);
  t.call("Play", &T::Play);
  t.call("Stop", &T::Stop);
}

ENGINE_COMPONENT_NAMED(game::AnimatedSpriteCaders, game::TouchObject, "AnimatedSpriteCaders") {
  using T = game::AnimatedSpriteCaders;
  t.setting("startMessage", &T::startMessage);
  t.setting("startOnAwake", &T::startOnAwake);
  t.setting("cadersName", &T::cadersName);
  t.setting("caders", &T::caders);
  t.setting("caderDelay", &T::caderDelay);
  t.setting("lastCaderDelay", &T::lastCaderDelay);
  t.setting("frontAndBack", &T::frontAndBack);
  t.setting("loop", &T::loop);
  t.setting("loopDelay", &T::loopDelay);
  t.setting("switchOnTap", &T::switchOnTap);
  t.setting("topIndex", &T::topIndex);
  t.call("Play", &T::Play);
}
