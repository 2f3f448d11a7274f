#pragma once
// Picks the frames of a run that show each screen it passes: a fixed number of
// frames after a scene has loaded (by then its fade-in has ended), one picture
// per scene visit, numbered in the order the screens came.
#include <optional>
#include <string>

namespace app {

class SceneShots {
 public:
  // An empty folder switches the pictures off.
  SceneShots(std::string folder, int delayFrames) : folder_(std::move(folder)), delay_(delayFrames) {}

  // Called after every frame with the name of the scene loaded last: the file
  // to write this frame's picture to, when one is due.
  std::optional<std::string> afterFrame(const std::string& sceneName, int frame);

 private:
  std::string folder_;
  int delay_;
  std::string scene_;
  int loadedAt_ = 0;
  bool taken_ = true;
  int count_ = 0;
};

}  // namespace app
