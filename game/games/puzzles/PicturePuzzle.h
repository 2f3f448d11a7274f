#pragma once
// What the picture-piece games share: finding the piece container (and
// waiting for its generator), the number hints, the finish button, the result
// picture, the piece borders, the re-shuffle button, the finish fades, the
// help hand at the level start, and the collider switches of a set of pieces.
// The games call these steps in their own order; each keeps its own state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace game {

class Game;
class GamePuzzle_Helper;

class PicturePuzzle {
 public:
  PicturePuzzle() = delete;

  static constexpr double kButtonFadeTime = 0.5;
  static constexpr const char* kHelpTemplate = "HELP-PUZZLE";
  static constexpr const char* kNumberHint = "txt-number";

  // The container below the game; logs and answers null when it is missing.
  static engine::Object* findContainer(Game& game, const std::string& containerName);
  // Runs `setUp` once the container's pieces exist: at once, or when its
  // generator has made them.
  static void whenPiecesReady(engine::Object* container, std::function<void()> setUp);
  // The container's direct children in the order of the numbers in their names.
  static std::vector<engine::Object*> sortedPieces(engine::Object* container);

  // Number hints: hidden on every piece while the level has no fails in a row.
  static void correctParams(engine::Object* container, const std::string& levelId);
  // The finish button: a box collider and a TouchObject when missing, the tap
  // handler bound, the button switched off.
  static void setUpFinishButton(engine::Object* button, std::function<void(int64_t)> onTap);
  // The result picture under the game, made fully transparent; null when absent.
  static engine::Object* setUpResultPicture(Game& game, const std::string& pictureName);
  // A copy of the border template on the piece, one unit toward the viewer.
  static void addPuzzleBorder(engine::Object* piece, engine::Object* border);
  // The re-shuffle button's tap runs `restart`; nothing when it is absent.
  static void bindRemixButton(Game& game, const std::string& buttonName, std::function<void()> restart);

  // The finish fades (pieces out, picture in) and their undo.
  static void fadeFinish(engine::Object* container, engine::Object* pic, float fadeTime);
  static void fadeUndo(engine::Object* container, engine::Object* pic, float fadeTime);
  // The finish button on, faded in from alpha 0 to its own alpha.
  static void showFinishButton(engine::Object* button);
  // The finish button's collider off and a fade to alpha 0.
  static void hideFinishButton(engine::Object* button);
  // The picture has just become whole: the pieces stop taking taps and fade
  // into the picture, `finish` is set and the finish message goes up. False
  // when that message removed the game, which then must not go on.
  static bool finishWhole(Game& game, const std::vector<engine::Object*>& pieces, engine::Object* container,
                          engine::Object* pic, float fadeTime, const std::string& onFinishMessage, bool& finish);
  // The win once the picture is whole, for games whose finish button waits
  // for a tap: without a button the level is won at once; with one, play
  // stops, the time and stars so far are kept and the button shows. Nothing
  // when the level is not running (already ended, or not started).
  static void winOrOfferFinish(Game& game, engine::Object* button, const engine::SoundRef& completeSound,
                               int& stars, float& time);
  // The finish button's tap: the button goes and the level is won with the
  // kept stars and time (the level ends once, so a later tap changes nothing).
  static void winOnFinishTap(Game& game, engine::Object* button, int stars, float time);

  // Every collider of the object on or off.
  static void setColliders(engine::Object* obj, bool on);
  static bool collidersOn(engine::Object* obj);

  // The help hand with the first piece: every piece frozen and untouchable
  // until the player touches the hand; then `release` runs. Without the
  // template the pieces stay free (logged) and null is returned.
  static GamePuzzle_Helper* startHelper(Game& game, const std::vector<engine::Object*>& pieces,
                                        std::function<void()> release);
  // Undoes the freeze of startHelper.
  static void releasePieces(const std::vector<engine::Object*>& pieces);

  // The distance of two points in the picture's plane (z ignored).
  static float distance2D(engine::Vec3 a, engine::Vec3 b);

  // A clip's length in seconds; 0 for none or an unknown clip.
  static double clipLength(engine::World& world, const engine::SoundRef& clip);
};

}  // namespace game
