/*
 * Finds scene objects by name for the mini-games and starts a clip from a list, turning a missing
 * object or an empty list into one warning and an empty answer. Callers therefore check for null
 * or for an empty list before they use the result.
 */
#include "game/games/common/Lookups.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

ProgressBar* Lookups::bar(ObjBase& game, const std::string& name) {
  engine::Object* obj = game.findWithNameDeep(name);
  // The component must sit on the named object itself; a missing object and one without a bar end
  // in the same warning and null.
  ProgressBar* found = obj ? obj->getComponent<ProgressBar>() : nullptr;
  if (!found) engine::log::warningOnce(game.object().name() + ": no progress bar \"" + name + "\"");
  return found;
}

std::vector<engine::Object*> Lookups::sortedContainer(ObjBase& game, const std::string& containerName) {
  engine::Object* container = game.findWithNameDeep(containerName);
  if (!container) {
    engine::log::warningOnce(game.object().name() + ": no container \"" + containerName + "\"");
    return {};
  }
  std::vector<engine::Object*> children = ObjBase::GetChildsList(container);
  PUBLIC::SortByIndex(children);
  return children;
}

engine::SoundSource* Lookups::playRequired(ObjBase& who, const std::vector<engine::SoundRef>& clips,
                                           const std::string& setting) {
  // Checked first, so playAudio gets a list with at least one clip.
  if (clips.empty()) {
    engine::log::warningOnce(who.object().name() + ": the list \"" + setting + "\" is empty; nothing plays");
    return nullptr;
  }
  return who.playAudio(clips);
}

void Lookups::playRequired(ObjBase& who, const std::vector<engine::ClipRef>& clips, const std::string& setting) {
  if (clips.empty()) {
    engine::log::warningOnce(who.object().name() + ": the list \"" + setting + "\" is empty; nothing plays");
    return;
  }
  who.playAnimation(clips);
}

}  // namespace game
