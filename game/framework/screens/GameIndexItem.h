#pragma once
// One tile of the level index: the level's number, picture and best stars.
// A tile whose level is the first of its line, or whose previous level has a
// star, shows its picture fully and can be tapped; any other tile shows it
// faded (alpha 0.3) with its collider off. A tap hands the level's id to the
// index.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/data/RecordLevel.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameIndexItem : public TouchObject {
 public:
  static constexpr const char* kPictureFolder = "index-items/";
  static constexpr float kLockedAlpha = 0.3f;

  // Settings.
  engine::Handle<engine::SpriteRenderer> pic;              // the level picture; the child "pic" when unset
  std::vector<engine::Handle<engine::Renderer>> starsSprites;  // the star marks, first star first
  engine::ObjectRef txtLockObj;                            // the child "txt-locked" when unset
  engine::ObjectRef lockObj;                               // the child "lock" when unset: shown on a locked tile

  // State.
  std::optional<RecordLevel> recordLevel;
  std::function<void(const std::string& levelId)> onTap;

  // Stores the level and the tap callback, then redraws. A null level leaves the tile empty.
  void Init(const RecordLevel* level, std::function<void(const std::string& levelId)> tap);
  // Number, picture, open or locked look, collider and stars from the level and the account.
  void Redraw();
  // Shows the picture "index-items/" + the level's picture name on `sprite`.
  static void SetPicture(engine::SpriteRenderer* sprite, const std::string& picName);
  // Star mark k (from 1) shows when k <= stars.
  void SetStars(int stars);
  // Whether the level can be opened: first of its line (or not in the table),
  // or the previous level of its line has a star.
  static bool IsOpenable(const std::string& levelId);

  void onTapAction() override;
};

}  // namespace game
