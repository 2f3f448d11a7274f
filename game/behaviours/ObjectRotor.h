#pragma once
// Rotors: a knob the player turns by moving a finger around its centre
// (ObjectRotor) and a tile that turns by a fixed step per tap and reports when
// it comes to rest at its zero angle (ObjectRotorTap).
#include <string>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectRotor : public TouchObject {
 public:
  // Settings.
  std::string messageToStart;  // enables turning; empty: enabled from the first frame
  std::string messageToStop;   // disables turning

  bool isStarted() const { return started; }
  bool isTouched() const { return touched; }

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTouchAction() override;
  void Update_This() override;

 private:
  // The object's world rotation about the viewing axis, in [0, 360).
  float currentAngle() const;

  bool started = false;
  bool touched = false;
  engine::Vec2 startTouchPos = NULL_VECTOR2;
  float startAngle = 0;
};

class ObjectRotorTap : public TouchObject {
 public:
  // Settings.
  std::string onZeroMessage;        // sent up each time the tile comes to rest at zero
  float angleStep = 90;             // degrees per tap, counter-clockwise when positive
  float delayTap = 1;               // seconds between two turns; a turn lasts 0.9 of it
  bool linear = false;              // linear ease, else sine in-out
  bool randomStartRotation = true;  // turn by 90 or 180 degrees at the first frame
  bool blockOnZero = false;         // collider off once at zero

  // True while a turn may still run, else whether the tile is away from zero.
  bool isRotated() const;
  // One tap's turn; ignored while the previous turn's time is not over.
  void activate();
  float angle() const { return thisRotation; }

  void OnFirstFrame() override;
  void onTapAction() override;
  void Update_This() override;

 private:
  double startTime = -1;
  float startRotation = 0;
  float thisRotation = 0;
  float lastRotation = 0;
};

}  // namespace game
