/*
 * Returns the shell's static state to its starting point between tests, in two stages split by
 * whether the player's data is to be kept.
 */
#include "game/framework/root/ShellReset.h"

#include "engine/core/Log.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/Camera2D.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/reporters/Analytics.h"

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
  // Account, analytics, texts and language survive a KeepPlayerData reset; everything above is
  // cleared in both cases.
  if (what == ShellReset::KeepPlayerData) return;
  Analytics::ResetForTests();
  ACCOUNT::Reset();
  ACCOUNT::ageChanged = false;
  RecordLocalization::Reset();
  // PUBLIC::language is a reference to this variable, so it reads Unknown as well.
  DataHooks::language = Language::Unknown;
  DataHooks::sendToRoot = nullptr;
}

}  // namespace game
