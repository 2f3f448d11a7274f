#pragma once
// Falling sort: a row of columns, one per item, each item resting in its own.
// One item at a time falls from above the view, starting over a column that
// is not its own; each tap of the left or right button shifts it one column.
// Landing in its own column is a success (a book is shown there and a reader
// walks to it), elsewhere a mistake. countMax landings win with stars by
// mistakes; the failCountMax-th mistake loses.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class ProgressBar;

class GameFallSorting : public Game {
 public:
  // ---- Settings ----
  std::string itemsContainer;
  float topDY = 100;
  engine::SoundRef onCorrectAudio;
  engine::SoundRef onWrongAudio;
  std::string onCorrectMessage;
  std::string onWringMessage;  // nothing sends it
  std::string onReaderMoveMessage;
  std::string onReadMessage;
  std::string onNextRoundMessage;
  float timeMin = 3;
  float timeMax = 5;
  int countMax = 30;
  int failCountMax = 5;
  float nextRoundDelay = 1;
  std::string bookName = "BOOK";
  std::string readerName = "READER";
  float readerMoveTime = 0.5f;

  // ---- State ----
  engine::Handle<ProgressBar> progressBar;
  std::vector<engine::Handle<engine::Object>> items;  // item k belongs to column k
  std::vector<engine::Vec3> itemsBasePoses;
  int itemsCount = 0;
  int failCount = 0;
  Randomizer rndItemIndex{0};
  int currItemIndex = -1;
  int prevItemIndex = -1;
  int currN = -1;
  float currTime = -1;
  double startItemTime = -1;
  engine::Vec3 topPos;
  engine::Handle<engine::Object> book;
  engine::Handle<engine::Object> bookReader;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }

  void onLeft();
  void onRight();
  void nextRound();
  engine::Vec3 getTopPos() const;
  float getCurrTime() const;
  int getRandomN(int indexExclude);
  void placeToTop(int index);
  void moveReaderTo(float x, float dt);
  void onMoveReaderComplete();
  void onBottom();

 private:
  engine::Object* item(int index) const;
  bool inert_ = false;
};

}  // namespace game
