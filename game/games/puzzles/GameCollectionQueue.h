#pragma once
// The collecting game: an announcer names, one at a time, the kind of item
// wanted next, by a text and a voice line. The player drags a matching item
// near a free target; the item vanishes and its picture shows in the target
// named like it. A wrong item, or a drop away from the free targets, is
// refused with a sound and slides back; refusals cost nothing. Every item
// collected wins by the level's time rule; only the level timer fails.
//
// The items are touchable once the level starts or its start message is
// caught; the win comes only in the running level, and once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/puzzles/ClipBag.h"

namespace game {

class ObjectInfo;
class ObjectText;
class ProgressBar;

class GameCollectionQueue : public Game {
 public:
  // ---- Settings ----
  std::string itemsContainerName = "ITEMS";
  std::string targetsContainerName = "TARGETS";
  std::string textInformerName = "INFORMER";
  bool random = true;
  float targetRadius = 100;
  std::string onOkMessage;
  std::string onWrongMessage;
  std::vector<engine::SoundRef> onOkAudios;
  std::vector<engine::SoundRef> onWrongAudios;

  // ---- State ----
  std::vector<engine::ObjectRef> items;
  std::vector<engine::ObjectRef> targets;  // by ascending world y; cleared once used
  std::vector<engine::Handle<ObjectInfo>> queue;
  engine::Handle<ObjectText> txtInformer;
  engine::Handle<ProgressBar> progressBar;
  int count = 0;
  std::optional<std::string> queueStr;
  engine::SoundRef queueAudio;

  void StartGame() override;
  void Init() override;
  void onPauseStart() override;
  void onPauseEnd() override;
  void Update_This() override;
  void CatchMessage_This(const std::string& message) override;

  std::vector<engine::Object*> getChilds(const std::string& parentName, bool sortByY);
  std::vector<engine::Handle<ObjectInfo>> mixQueue(std::vector<engine::Handle<ObjectInfo>> list);
  static bool hasIn(const std::vector<engine::Handle<ObjectInfo>>& list, const ObjectInfo* item, int nFrom, int nTo);
  void outQueue(int n);
  void onStart();
  void onTap();
  void onRelease(int64_t id);
  // The first free target within targetRadius of the point (x, y); null when none.
  engine::Object* getTarget(engine::Vec3 pos) const;
  int getTargetIndex(const std::string& objName) const;
  void checkFinish();
  bool inert() const { return inert_; }

 private:
  void setColliders(bool on);
  ClipBag okBag_, wrongBag_;
  bool inert_ = false;
};

}  // namespace game
