#pragma once
// Things hidden in a picture, tapped in any order. With a walker in the scene
// the walker walks to the tapped thing and takes it; otherwise the thing
// flies up and fades. Each thing has a dot that fades when it is taken; all
// taken wins by the level time. There are no wrong taps.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class GameHiddenObjects : public Game {
 public:
  // ---- Settings ----
  std::string itemsContainerName = "ITEMS";
  std::string walkerName = "WALKER";
  engine::Vec2 walkerSpeed{150, 100};
  engine::ClipRef walkerIdleClip, walkerGoClip, walkerTakeDownClip, walkerTakeUpClip;
  engine::SoundRef walkerGoAudio;
  std::vector<engine::SoundRef> takeAudio;

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> items;  // empty once taken
  std::vector<engine::Handle<engine::Object>> dots;
  engine::Handle<engine::ClipAnimation> walker;
  Randomizer rndTake{1};
  int takesUnderWay = 0;  // takes begun and not yet ended

  void Init() override;
  void StartGame() override { Game::StartGame(); }

  engine::Object* getItem(int64_t id) const;
  int getItemIndex(int64_t id) const;
  int getItemsCount() const;
  void flipWalker(engine::Vec3 posTo);
  void onTapItem(int64_t id);
  // The end of a walk (by name), with the thing's index.
  void takeItem(int index);
  void onTakeItemComplete();
  void checkFinish();
  // Seconds of a walk over the offset d at walkerSpeed; 0 for no walk.
  float walkTime(engine::Vec2 d) const;

 private:
  void fadeOut(engine::Object* o, double time);
  void playOnWalker(const engine::ClipRef& clip);
};

}  // namespace game
