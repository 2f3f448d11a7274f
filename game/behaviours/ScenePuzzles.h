#pragma once
// Small puzzles held by a scene, each reporting its solution by a message that
// travels up to the root:
// - ObjectPuzzle: the object's children are picture segments, shuffled at the
//   start; dropping a dragged segment onto another swaps the two, until every
//   segment is back within 10 units of its home;
// - ObjectPipeline: the object's children (but those tagged "STATIC") become
//   tiles that turn a step per tap; solved when every tile rests at zero;
// - ObjectPart: parts of one key report once they stand close enough together.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectRotorTap;

class ObjectPuzzle : public ObjBase {
 public:
  static constexpr float kHomeRadius = 10;   // a segment this close to its home is home
  static constexpr float kLift = 5;          // a picked-up segment comes this much nearer the viewer
  static constexpr int kMaxShuffles = 20;    // shuffles tried for one that leaves a segment away from home

  // Settings.
  engine::SoundRef onCompleteAudio;
  std::string onCompleteMessage;
  std::function<void()> onCompleteAction;
  float onCompleteFadeTime = -1;  // above 0: the segments fade out over this many seconds once solved

  // State.
  std::vector<engine::ObjectRef> segs;
  engine::ObjectRef segSelected;
  engine::Vec3 posSelected{};  // world position of the selected segment when picked up
  engine::Vec2 lastTouchPos{};
  std::vector<engine::Vec3> basePositions;
  bool complete = false;

  void OnFirstFrame() override;
  void OnFrame() override;

  // One pass: each segment swaps world positions with one drawn at random (maybe itself).
  void mixSegs();
  bool checkAssembled() const;
  void onRelease();
  void onComplete();
};

class ObjectPipeline : public ObjBase {
 public:
  std::string onCompleteMessage;
  // The tiles it added; none once solved.
  std::optional<std::vector<engine::Handle<ObjectRotorTap>>> pipes;

  void OnCreated() override;
  void OnFrame() override;
  void onComplete();
  // A single pulse to 1.2 times over 0.5 s, starting by itself.
  void addScaler(engine::Object* obj);
};

class ObjectPart : public ObjBase {
 public:
  static constexpr float kNoLimit = 100000;

  std::string okMessage;  // sent up once, when the group has come together
  std::string partKey = "PART-KEY";
  engine::Vec2 okDXY{0, 0};  // largest allowed distance along x and y; negative: no limit
  std::vector<engine::ObjectRef> parts;

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
