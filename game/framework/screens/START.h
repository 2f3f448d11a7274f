#pragma once
// The loading screen of the scene "start". On Android it waits until the
// device is held the way the design area is laid out; then it shows the
// localised "loading" text and, a little over half a second later, loads the
// scene "main" in place of this one while it shows the progress in percent.
// It runs before the persistent root exists.
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

class START : public ObjBase {
 public:
  static constexpr const char* kSceneToLoad = "main";
  static constexpr double kLoadDelay = 0.5;  // seconds between the loading text and the load

  bool toLoad = false;                        // the orientation fits and the load may begin
  double startTime = -1;                      // when toLoad was set
  std::shared_ptr<engine::SceneLoad> async;  // the running load of "main"
  engine::Handle<ObjectText> txt;             // of the descendant "txt"
  engine::Handle<ObjectText> txtPercent;      // of the descendant "txt-percent"

  void OnFirstFrame() override;
  void OnFrame() override;

  void CheckOrientation();
  bool correctRotation();
  bool isLandscape();
  bool isPortrait();
  // "90%" for 0.904, in both languages.
  void setProgress(float progress);

  // Whether a device held in `orientation` fits a design area of the given size.
  static bool correctRotation(bool android, engine::Orientation orientation, int targetWidth, int targetHeight);
  static std::string percentText(float progress);
};

}  // namespace game
