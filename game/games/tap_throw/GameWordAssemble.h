#pragma once
// Word assembly: the words come one after another as rows of letters; a few
// letters of each sit on patches shuffled among their own places. The player
// drags a patch sideways onto another's place and the two swap; once the
// patches read the word it slides out and the next one slides in. The last
// word wins by time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectDrag;
class ProgressBar;

class GameWordAssemble : public Game {
 public:
  static constexpr float kSlide = 1400;
  static constexpr float kSlideTime = 0.5f;

  // ---- Settings ----
  std::string wordsContainer = "WORD";
  std::vector<std::string> words;
  int mixCount = 3;
  engine::ObjectRef patchProto;
  engine::MaterialRef fontMaterial;
  int fontSize = 60;
  int fontDist = 50;
  engine::SoundRef onTouchItemAudio;
  engine::SoundRef onPlaceItemAudio;
  engine::SoundRef onSuccessAudio;
  std::string onSuccessMessage;

  // ---- State ----
  engine::Handle<engine::Object> objectWord;
  engine::Vec3 wordBasePos;
  std::vector<engine::Handle<ObjectDrag>> items;
  int countRound = 0;
  int currItemIndex = -1;
  std::string requiredText;
  engine::Handle<ProgressBar> progressBar;

  void Init() override;
  void StartGame() override;
  void Update_This() override;

  // The ends of the slides, called by name.
  void PrepareRound();
  void StartRound();

  void onItemTouch(int64_t id);
  void onItemRelease(int64_t id);
  void onItemBack(int64_t id);

  // Mixed positions of a word: none when it is too short for the mix.
  std::vector<int> getIndexes(const std::u16string& word);
  // One position; -1 once the draws are used up without one.
  int getRandomIndex(const std::u16string& word, const std::vector<int>& hasIndexes, int count);
  std::string getCurrText() const;
  int getItemIndex(int64_t id) const;
  void switchItems(int a, int b, bool fast);

 private:
  static std::string textOf(engine::Object* patch);
  std::vector<engine::Object*> mixItems(const std::vector<engine::Object*>& list);
  engine::Object* getFontChar(char16_t c);
  void clearObjectWord();
  void enableColliders(bool on);
  void checkFinish();
  void solved();
  void NextRound();
  void slide(float dx, const char* then);

  std::vector<engine::Handle<engine::Object>> mixed_;  // the patches of the word sliding in, in slot order
  bool inert_ = false;
};

}  // namespace game
