/*
 * Three setting buttons show a shared or stored value, and a tap that changes it writes it to
 * ACCOUNT and saves. The music and language buttons compare what they last showed with the live
 * value in Update_This, so a change made elsewhere reaches them. The sound button has no such
 * check and reads ACCOUNT in Init.
 */
#include "game/behaviours/SettingToggles.h"

#include "engine/core/TypeRegistry.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"

namespace game {

// ---- ControlMusic -------------------------------------------------------------------

SoundManager* ControlMusic::player() {
  if (!SoundManager::MANAGER) {
    // A scene without a screen: the player made here follows the stored
    // setting, as every screen's does.
    SoundManager::init();
    if (SoundManager* made = SoundManager::MANAGER.get(); made && !ACCOUNT::GetMusicState()) made->Mute();
  }
  return SoundManager::MANAGER.get();
}

void ControlMusic::Init() {
  SoundManager* music = player();
  muted = music ? music->muteManager : false;
  SetState(!muted);
}

void ControlMusic::onTap() {
  SoundManager* music = player();
  if (!music) return;
  if (GetState())
    music->Unmute();
  else
    music->Mute();
  // Read back from the player, so the account stores the flag the player really holds and
  // Update_This sees no difference.
  muted = music->muteManager;
  ACCOUNT::SetMusicState(!muted);
  ACCOUNT::Save();
}

void ControlMusic::Update_This() {
  // Reads MANAGER directly instead of calling player(), so polling does not create a music player.
  SoundManager* music = SoundManager::MANAGER.get();
  if (!music || music->muteManager == muted) return;
  muted = music->muteManager;
  SetState(!muted);
}

// ---- ControlSound -------------------------------------------------------------------

void ControlSound::Init() {
  const bool on = ACCOUNT::GetSoundState();
  SetState(on);
  mute = !on;
  muted = mute;
}

void ControlSound::onTap() {
  mute = !GetState();
  muted = mute;
  ACCOUNT::SetSoundState(!mute);
  ACCOUNT::Save();
}

// ---- ControlLanguage ----------------------------------------------------------------

void ControlLanguage::SetState(bool active) {
  state = active;
  SetAlpha(active ? 1.0f : kDimmed);
}

void ControlLanguage::OnFirstFrame() { SetState(language == PUBLIC::language); }

void ControlLanguage::onTapAction() {
  SetState(!state);
  // Tapping the selected button turns state off and leaves here with nothing stored. The language
  // is still current, so Update_This lights the button again.
  if (!state) return;
  PUBLIC::language = language;
  ACCOUNT::SetLanguage(language);
  ACCOUNT::Save();
}

// This also dims the old button: once another one changes PUBLIC::language, its own comparison
// fails.
void ControlLanguage::Update_This() {
  const bool current = language == PUBLIC::language;
  if (state != current) SetState(current);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ControlMusic, game::ObjectButton, "ControlMusic") {
  t.setting("muted", &game::ControlMusic::muted);
}

ENGINE_COMPONENT_NAMED(game::ControlSound, game::ObjectButton, "ControlSound") {
  t.setting("muted", &game::ControlSound::muted);
}

ENGINE_COMPONENT_NAMED(game::ControlLanguage, game::TouchObject, "ControlLanguage") {
  t.setting("language", &game::ControlLanguage::language);
  t.setting("state", &game::ControlLanguage::state);
}
