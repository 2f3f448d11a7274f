#pragma once
// The painting game: a picture made of areas, each paired with a palette blob
// of its right colour. The player drags a blob onto an area and the area takes
// the blob's colour, right or wrong, with a sound that tells which. When every
// area shows the colour of its own blob the blobs fade out and the level is
// won by its time rule, at once or when the OK button is tapped.
//
// The blobs can be dragged from the end of the fade-in; an area may be
// painted before the start, but only the running level is won.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/ValueTraits.h"
#include "game/framework/root/Game.h"
#include "game/games/puzzles/ClipBag.h"

namespace game {

class ObjectDrag;
class ProgressBar;
class TouchObject;

// An area and the blob of its right colour.
struct GamePaintItem {
  engine::ObjectRef colorMask;
  engine::Handle<ObjectDrag> palette;
  std::string toString() const;
};

class GamePaint : public Game {
 public:
  // ---- Settings ----
  engine::ObjectRef voiceSource;  // where the right and wrong sounds play; the game's object when unset
  engine::Handle<ProgressBar> progress;  // optional: areas of their right colour
  std::vector<GamePaintItem> paintItems;
  engine::Handle<TouchObject> buttonOk;  // optional: shown when the picture is complete, wins on a tap
  std::vector<engine::SoundRef> onOkAudios;
  std::vector<engine::SoundRef> onWrongAudios;
  engine::SoundRef onCompleteSound;

  void Init() override;
  void Go() override;
  void StartGame() override;

  void SetEnabled(int64_t paletteId);
  int GetCompleteCount() const;
  bool IsFinished() const;
  static engine::Color GetMaskColor(engine::Object* mask);
  static engine::Color GetPaletteColor(ObjectDrag* palette);
  const GamePaintItem* GetItem(int64_t paletteId) const;
  void OnPaletteTap(int64_t id);
  void OnPaletteReleased(int64_t paletteId);
  void OnPaletteBack(int64_t id);
  void SetPaletteAlpha(int64_t paletteId, float alpha, float dt);
  void SetPaletteAlpha(ObjectDrag* palette, float alpha, float dt);
  static void Paint(engine::Object* obj, ObjectDrag* palette);
  void CheckFinish();
  void Win();
  bool inert() const { return inert_; }

 private:
  // The audio the right and wrong sounds play on.
  ObjBase& voice();
  ClipBag rndOkAudios, rndWrongAudios;
  bool inert_ = false;
  bool complete_ = false;  // the picture was completed: the blobs are put away
};

}  // namespace game

namespace engine {
// {"colorMask": <object>, "palette": <object with an ObjectDrag>} in scene files.
template <>
struct ValueTraits<game::GamePaintItem> {
  static bool read(game::GamePaintItem& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err);
  static void write(const game::GamePaintItem& v, WriteContext& ctx, Json& out);
};
}  // namespace engine
