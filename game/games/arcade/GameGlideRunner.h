#pragma once
// The rider of the gliding game: plays its ride clip while it touches
// anything and its fly clip (with a fly sound) after half a second without a
// touch, and hands its contacts to the game.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class GameGlideRunner : public ObjBase {
 public:
  static constexpr double kFlyAfter = 0.5;

  // ---- Settings ----
  engine::ClipRef clipRide;
  engine::ClipRef clipFly;
  std::vector<engine::SoundRef> onFlyAudios;
  // Set by the game: every contact begin and stay, and every contact end.
  std::function<void(const engine::Contact&)> onCollisionEnter;
  std::function<void(const engine::Contact&)> onCollisionExit;

  const std::string& currentClip() const { return currClip; }

  void OnCreated() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;
  void OnFrame() override;
  void setClip(const engine::ClipRef& clip);

 private:
  void touching(const engine::Contact& contact);
  engine::Handle<engine::ClipAnimation> anime;
  Randomizer rndFlyAudio{0};
  std::string currClip;
  double flyStartTime = -1;
};

}  // namespace game
