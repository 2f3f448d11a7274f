#pragma once
// A sprite that cycles through pictures: each tap (while the component is
// enabled) shows the next picture of stateNames, back to the first after the
// last. Buttons that share a tap message can be set from outside: the
// broadcast tap message + "-OFF" sets state 0, tap message + "-ON" state 1.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class SpriteTextureMap2D;

class ObjectButtonSprite : public TouchObject {
 public:
  // Settings.
  std::vector<std::string> stateNames{"off", "on"};  // the picture of each state
  int stateNum = 0;

  // State.
  engine::Handle<SpriteTextureMap2D> spr;  // the sprite of its own object

  void OnCreated() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;

  // State n (0 when n is outside the states) and its picture.
  void setState(int n);
  // The next state, whether or not the component is enabled.
  void updateState() { setState(stateNum + 1); }
  bool isPressed() const { return stateNum > 0; }
  int GetState() const { return stateNum; }
  void deleteState(engine::Object* obj);
};

}  // namespace game
