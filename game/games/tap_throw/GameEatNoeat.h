#pragma once
// Edible or not: each turn a row of slots shows one edible picture among
// inedible ones; the player taps the edible one, which flies to a character
// who eats it. A wrong tap costs a try. A set number of picks wins, the last
// try lost fails; stars by the fails. A turn takes one tap: the first tap
// after a deal decides it, and every other tap is ignored.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class TouchObject;

class GameEatNoeat : public Game {
 public:
  static constexpr const char* kItemTag = "ITEM";

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  engine::Handle<engine::Animator> itemsContainer;
  std::vector<engine::PictureRef> spritesEat;
  std::vector<engine::PictureRef> spritesNoEat;
  engine::SoundRef eatFlyAudio;
  std::vector<engine::SoundRef> eatAudio;
  std::vector<engine::SoundRef> noEatAudio;
  std::vector<engine::Handle<engine::Animator>> persons;
  int rounds = 20;
  int maxFailCount = 3;

  // ---- State ----
  std::vector<engine::Handle<TouchObject>> items;
  int show_count = 5;
  int eat_index = -1;
  int count = 0;
  int failCount = 0;
  engine::Handle<engine::Animator> currPerson;
  engine::PictureRef currEatSprite;
  bool turnOpen = false;  // dealt and not yet tapped

  void Init() override;
  void StartGame() override;
  int currStars() override;

  void OnItemTap(int64_t id);
  void OnFlyComplete(engine::Object* param);
  int GetItemIndex(int64_t id) const;
  static engine::Object* FindObject(engine::Object* parent, const std::string& tag);
  static void SetSprite(engine::Object* obj, const engine::PictureRef& sprite);

 private:
  void UpdateProgress();
  void StartRound();
  void IEStartRound(float delay);
  void trigger(engine::Animator* a, const char* name);

  std::optional<Randomizer> rndEat, rndNoEat, rndEatAudio, rndNoEatAudio;
  bool inert_ = false;
};

}  // namespace game
