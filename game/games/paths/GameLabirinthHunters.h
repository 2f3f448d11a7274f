#pragma once
// The maze with hunters: hunters roam the maze's graph without stopping,
// each from node to node, choosing at every node a random way that does not
// lead straight back and that no other hunter is heading for. A hunter
// catches the walker when both are on one corridor, or when it sets out from
// the node where the walker stands, and they are less than 50 units apart.
// Each catch costs one of failCountMax tries; the last one fails the level.
// The walker wins at the goal (with every item when the maze has some);
// stars come from the catches.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/paths/GameLabirinth.h"

namespace game {

class GameLabirinthHunters : public GameLabirinth {
 public:
  static constexpr float kCatchDistance = 50;

  struct Hunter {
    Node* curr_node = nullptr;  // where it set out from on its current corridor
    Node* next_node = nullptr;  // where it is heading
    Node* last_node = nullptr;  // the node before curr_node
    engine::Vec3 base_scale{1, 1, 1};
    bool attacked = false;      // it has caught the walker on this corridor
    engine::ObjectRef obj;
  };

  // ---- Settings ----
  engine::SoundRef onCatchAudio;
  std::vector<engine::ObjectRef> hunterProtos;
  engine::Vec2 hunterSpeed{200, 100};
  int failCountMax = 3;

  // ---- State ----
  std::vector<Hunter> hunters;
  int failCount = 0;
  engine::Handle<ProgressBar> progressFail;

  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void Init_This() override;
  void onGoComplete() override;
  void Pause_This() override;
  void Unpause_This() override;

  void startHunter(int k);
  // Called by name when hunter k's move ends.
  void stopHunter(int k);
  Node* getRandomNextNode(const Hunter& h) const;
  void checkAttack(Hunter& h, bool onWay);
  bool itemsCollected() const { return itemsLeft() == 0; }

 private:
  void winAtGoal();
};

}  // namespace game
