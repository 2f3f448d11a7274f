/*
 * Turns contacts of the body into bounces, sounds, animator triggers and callbacks to the game.
 * OnContactBegin sorts a touch by tag and reports it, and OnContactEnd sets the speed the body
 * leaves with. CheckJumpMode follows the sign of the vertical speed to start the fall animation.
 * They share mode_: Landing, set at a touch, keeps CheckJumpMode idle until a contact with
 * something other than an item ends.
 */
#include "game/games/arcade/GameHelixJump_Jumper.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GameHelixJump_Jumper::SetTags(const std::string& obstacle, const std::string& item) {
  tagObstacle = obstacle;
  tagItem = item;
}

void GameHelixJump_Jumper::Stop() { stopped_ = true; }

engine::Rigidbody* GameHelixJump_Jumper::rigid() {
  if (!_rigidBody) _rigidBody = object().getComponent<engine::Rigidbody>();
  return _rigidBody.get();
}

engine::Animator* GameHelixJump_Jumper::animator() {
  if (!_animator) _animator = object().getComponentInChildren<engine::Animator>();
  return _animator.get();
}

// Gravity is switched off along with the speed, or the body would start falling again. Release has
// to wake the body, since holding put it to sleep.
void GameHelixJump_Jumper::Hold(bool hold) {
  engine::Rigidbody* body = rigid();
  if (!body) return;
  body->useGravity = !hold;
  if (hold) {
    body->setVelocity({});
    body->sleep();
  } else {
    body->wakeUp();
  }
}

// Triggers the animator does not have are skipped, so a simple animator may lack "damage" or the
// "down" variants.
void GameHelixJump_Jumper::trigger(const std::string& name) {
  if (engine::Animator* a = animator(); a && a->hasTrigger(name)) a->setTrigger(name);
}

void GameHelixJump_Jumper::halt() {
  if (engine::Rigidbody* body = rigid()) {
    body->setVelocity({});
    body->useGravity = false;
  }
}

void GameHelixJump_Jumper::OnContactBegin(const engine::Contact& contact) {
  if (stopped_) {
    halt();
    return;
  }
  // Made at the first live contact, when the list of sounds has been filled from the settings.
  if (!rndMade_) {
    rndDamageAudio = Randomizer(static_cast<int>(onDamageAudios.size()));
    rndMade_ = true;
  }
  mode_ = JumpMode::Landing;
  if (matches(contact.otherTag, tagObstacle)) {
    trigger("damage");
    if (!onDamageAudios.empty()) playAudio(onDamageAudios[static_cast<size_t>(rndDamageAudio.GetRandom())]);
    if (onDamage) onDamage(contact.other);
  } else if (matches(contact.otherTag, tagItem)) {
    trigger("landing");
    playAudio(onItemAudio);
    // Saved before onItem runs, which may destroy the item; OnContactEnd gives this speed back.
    if (engine::Rigidbody* body = rigid()) rigidVelocity = body->velocity();
    if (onItem) onItem(contact.other);
  } else {
    trigger("landing");
    playAudio(onLandingAudio);
  }
}

void GameHelixJump_Jumper::OnContactEnd(const engine::Contact& contact) {
  engine::Rigidbody* body = rigid();
  if (!body) return;
  if (matches(contact.otherTag, tagItem)) {
    // An item is taken in passing: the flight goes on as it was.
    body->setVelocity(rigidVelocity);
    return;
  }
  if (stopped_) {
    halt();
    return;
  }
  engine::Vec3 v = body->velocity();
  // The first bounce with a vertical speed sets v_y. If it leaves at 900, a later one leaving at
  // 870 is raised to 900; sideways speed is kept.
  if (v_y == 0) v_y = std::fabs(v.y);
  if (v_y > 0) body->setVelocity({v.x, v_y, v.z});
  mode_ = JumpMode::None;
  CheckJumpMode();
}

// Acts only when the direction changes, so a fall fires one trigger, not one per frame. A speed of
// exactly 0 at the top changes nothing.
void GameHelixJump_Jumper::CheckJumpMode() {
  if (mode_ == JumpMode::Landing) return;
  engine::Rigidbody* body = rigid();
  if (!body) return;
  const float vy = body->velocity().y;
  if (vy > 0 && mode_ != JumpMode::Up) {
    mode_ = JumpMode::Up;
  } else if (vy < 0 && mode_ != JumpMode::Down) {
    auto& random = world().random();
    if (random.rangeInt(-10, 10) > 0) trigger("down-" + std::to_string(random.rangeInt(1, 3)));
    else trigger("down");
    mode_ = JumpMode::Down;
  }
}

void GameHelixJump_Jumper::OnFrame() { CheckJumpMode(); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHelixJump_Jumper, game::ObjBase, "GameHelixJump_Jumper") {
  using T = game::GameHelixJump_Jumper;
  t.setting("onLandingAudio", &T::onLandingAudio);
  t.setting("onDamageAudios", &T::onDamageAudios);
  t.setting("onItemAudio", &T::onItemAudio);
}
