/*
 * Fills a level menu with texts, stars and an optional voice line, and lowers the music while that
 * line plays. Init has to run before the slide-in ends, because Go reads audioClip at that moment.
 * From then on audioClipPlaying records that this menu holds the music down, and the frame update,
 * the close and the disabling each release it through restoreMusic.
 */
#include "game/framework/menus/MenuStartEndGame.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

using engine::Object;

void MenuStartEndGame::Init(const std::optional<std::string>& title, const std::optional<std::string>& txtResult,
                            const std::optional<std::string>& text, const std::string& audioName, int stars) {
  // Without a title the old one stays, whereas a missing text or result is shown as empty.
  if (title) SetText(&object(), "txt-title", PUBLIC::formatString(*title, kTitleWidth));
  SetText(&object(), "txt-info", PUBLIC::formatString(text.value_or(""), kInfoWidth));
  SetText(&object(), "txt-result", txtResult);

  // Cleared first so that a repeated Init cannot keep the previous line; if no clip is found it
  // stays empty and Go does nothing.
  audioClip = {};
  if (!audioName.empty()) {
    const std::string name = "sounds/" + audioName;
    if (world().service<engine::Audio>().clip(name)) audioClip = engine::SoundRef{name};
  }

  if (!buttonReplay) buttonReplay = findWithNameDeep("button-replay");
  if (Object* replay = buttonReplay.get()) replay->setActive(stars < 3);
  setStars(&object(), stars);
}

void MenuStartEndGame::setStars(Object* menu, int stars) {
  // With stars at 2, the first two show full and the third empty; 0 empties all three.
  for (int k = 1; k <= 3; ++k) {
    Object* star = findWithNameDeep(menu, "star-" + std::to_string(k));
    if (!star) continue;
    if (auto* sprite = star->getComponent<SpriteTextureMap2D>())
      sprite->setPictureName(k <= stars ? "star-full.png" : "star-empty.png");
  }
}

void MenuStartEndGame::Go() {
  if (audioClip.empty()) return;
  if (SoundManager* music = SoundManager::MANAGER.get()) music->setVolume(kVoiceMusicVolume);
  audioClipPlaying = true;
  playAudio(audioClip);
  double length = 0;
  if (auto clip = world().service<engine::Audio>().clip(audioClip.name)) length = clip->length();
  StartSpeach(static_cast<float>(length));
}

void MenuStartEndGame::Update_This() {
  if (!audioClipPlaying || audioClip.empty()) return;
  const engine::SoundSource* source = audioSource.get();
  // A missing source counts as finished, so the music does not stay lowered.
  if (!source || !source->isPlaying()) restoreMusic();
}

void MenuStartEndGame::restoreMusic() {
  // Without this check, a menu that never lowered the music would still force its volume to 1.
  if (!audioClipPlaying) return;
  audioClipPlaying = false;
  if (SoundManager* music = SoundManager::MANAGER.get()) music->setVolume(1);
}

// A menu closed in the middle of its voice line gives the music back before
// its closing message goes out (which may lower it again for the start sound).
void MenuStartEndGame::onKill() { restoreMusic(); }

void MenuStartEndGame::OnDisabled() {
  restoreMusic();
  Menu::OnDisabled();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuStartEndGame, game::Menu, "MenuStartEndGame") {
  t.setting("buttonReplay", &game::MenuStartEndGame::buttonReplay);
}
