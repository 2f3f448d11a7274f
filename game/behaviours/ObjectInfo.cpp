/*
 * Chooses between the Russian and English halves of an item's record by the global interface
 * language. The language is read at each call, so a switch takes effect at the next request.
 */
#include "game/behaviours/ObjectInfo.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

// The reference points into this component, so it must not outlive it.
const std::string& ObjectInfo::getText() const {
  return PUBLIC::language == Language::Russian ? txt_rus : txt_eng;
}

const engine::SoundRef& ObjectInfo::getAudio() const {
  return PUBLIC::language == Language::Russian ? audio_rus : audio_eng;
}

StringLocalized ObjectInfo::getTextLocalized() const {
  StringLocalized s;
  s.ru = txt_rus;
  s.en = txt_eng;
  return s;
}

void ObjectInfo::PlayAudio() { playAudio(getAudio()); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectInfo, game::ObjBase, "ObjectInfo") {
  // This entry and "kind" below write the same field, so they cannot hold different values.
  t.setting("type", &game::ObjectInfo::type);
  // A scene file's "type" names the component, so the kind is written "kind" there.
  t.setting("kind", &game::ObjectInfo::type);
  t.setting("txt_key", &game::ObjectInfo::txt_key);
  t.setting("txt_rus", &game::ObjectInfo::txt_rus);
  t.setting("txt_eng", &game::ObjectInfo::txt_eng);
  t.setting("audio_rus", &game::ObjectInfo::audio_rus);
  t.setting("audio_eng", &game::ObjectInfo::audio_eng);
  t.setting("message", &game::ObjectInfo::message);
  t.call("PlayAudio", &game::ObjectInfo::PlayAudio);
}
