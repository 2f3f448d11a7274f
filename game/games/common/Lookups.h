#pragma once
// Lookups the mini-games repeat, by the names their scenes use:
//   progressBar(game)           the bar of "PROGRESS" below the game
//   failBar(game)               the bar of "PROGRESS-FAIL"
//   sortedContainer(game, name) the children of the container by the numbers in their names
//   playRequired(obj, clips, "onWinAudios")  a random clip of a list that must not be
//                               empty; an empty one plays nothing and is logged once
// A missing object is logged once and answers null or an empty list.
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {
class Object;
class SoundSource;
}  // namespace engine

namespace game {

class ObjBase;
class ProgressBar;

class Lookups {
 public:
  Lookups() = delete;
  static constexpr const char* kProgress = "PROGRESS";
  static constexpr const char* kProgressFail = "PROGRESS-FAIL";

  // The ProgressBar on the first descendant of `game` named `name`.
  static ProgressBar* bar(ObjBase& game, const std::string& name);
  static ProgressBar* progressBar(ObjBase& game) { return bar(game, kProgress); }
  static ProgressBar* failBar(ObjBase& game) { return bar(game, kProgressFail); }
  // The direct children of the first descendant named `containerName`, in the
  // order of the numbers in their names ("item-2" before "item-10").
  static std::vector<engine::Object*> sortedContainer(ObjBase& game, const std::string& containerName);
  // A random clip of `clips` on `who`; an empty list is logged once under `setting`.
  static engine::SoundSource* playRequired(ObjBase& who, const std::vector<engine::SoundRef>& clips,
                                           const std::string& setting);
  static void playRequired(ObjBase& who, const std::vector<engine::ClipRef>& clips, const std::string& setting);
};

}  // namespace game
