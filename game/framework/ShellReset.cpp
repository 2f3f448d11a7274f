/*
 * Puts the shell's static state back to its start, mostly through the classes' own reset
 * functions. It works in two stages, the second of which runs only when the player's data is to go
 * as well.
 */
#include "game/framework/ShellReset.h"

#include "engine/core/Log.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/Camera2D.h"
#include "game/framework/Game.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TouchObject.h"
#include "game/services/Analytics.h"

namespace game {

void ResetShellForTests(ShellReset what) {
  engine::log::forgetWarningsOnce();
  TouchObject::ResetForTests();
  Game::ResetForTests();
  ObjBase::ResetForTests();
  ROOT::ResetForTests();
  PUBLIC::ResetForTests();
  SoundManager::ResetForTests();
  AudioPlayer::ResetForTests();
  Camera2D::ResetForTests();
  // The place of a reset matters: above this line it runs in both modes, below it the state
  // survives KeepPlayerData.
  if (what == ShellReset::KeepPlayerData) return;
  Analytics::ResetForTests();
  ACCOUNT::Reset();
  ACCOUNT::ageChanged = false;
  RecordLocalization::Reset();
  DataHooks::language = Language::Unknown;
  DataHooks::sendToRoot = nullptr;
}

}  // namespace game
