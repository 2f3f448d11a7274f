#pragma once
// An item's record for the mini-games: its kind, its texts and voice lines in
// Russian and English. It has no behaviour of its own; games read its fields or
// ask it for the text and voice line of the current interface language.
#include <string>

#include "engine/core/Resources.h"
#include "game/data/StringLocalized.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectInfo : public ObjBase {
 public:
  std::string type;     // the item's kind: two items of one kind belong together
  std::string txt_key;  // stored with the item only
  std::string txt_rus;
  std::string txt_eng;
  engine::SoundRef audio_rus;
  engine::SoundRef audio_eng;
  std::string message;  // stored with the item only

  // txt_rus while the interface language is Russian, txt_eng for any other.
  const std::string& getText() const;
  // audio_rus while the language is Russian, audio_eng otherwise.
  const engine::SoundRef& getAudio() const;
  // A fresh pair (no key) each call; changing it leaves the record alone.
  StringLocalized getTextLocalized() const;
  // getAudio() on the object's own sound source, under the same-clip guard.
  void PlayAudio();
};

}  // namespace game
