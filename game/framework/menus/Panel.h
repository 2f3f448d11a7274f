#pragma once
// The smallest pop-up: shows and hides itself through its animator's triggers
// "show" and "hide", and reports the end of hiding half a second later,
// whatever the length of the hide animation.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Panel : public engine::Component {
 public:
  static constexpr double kHideTime = 0.5;

  // Settings.
  engine::Handle<engine::Animator> animator;  // the panel object's own when not set

  // State.
  bool isOn = false;

  // The animator, taken from the panel's object (and kept) when not set.
  engine::Animator* GetAnimator();
  bool IsOn() const { return isOn; }

  // Nothing when already on.
  void Show();
  // Nothing (and no callback) when off; otherwise `onComplete` gets the panel 0.5 s later.
  void Hide(std::function<void(Panel*)> onComplete);
  void Hide() { Hide(nullptr); }
};

}  // namespace game
