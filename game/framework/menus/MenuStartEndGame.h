#pragma once
// The intro, win and fail menus of a level ("MENU-INTRO", "MENU-WIN",
// "MENU-FAIL"): a title, an information text, a result line, three stars and
// a spoken voice line, during which the music is lowered.
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/menus/Menu.h"

namespace game {

class MenuStartEndGame : public Menu {
 public:
  static constexpr int kTitleWidth = 25;         // characters per line of the title
  static constexpr int kInfoWidth = 30;          // characters per line of the information text
  static constexpr float kVoiceMusicVolume = 0.2f;

  engine::SoundRef audioClip;      // the voice line; empty when there is none
  bool audioClipPlaying = false;   // the voice line plays and the music is lowered
  engine::ObjectRef buttonReplay;  // "button-replay", looked up on first use

  // Fills the menu; its opener calls it right after opening it. A title is
  // wrapped at 25 characters a line, the text at 30; the voice line is the
  // sound "sounds/" + audioName; the replay button shows below 3 stars.
  void Init(const std::optional<std::string>& title, const std::optional<std::string>& txtResult,
            const std::optional<std::string>& text, const std::string& audioName, int stars);

  void init() override {}
  void Go() override;
  void Update_This() override;
  void OnDisabled() override;

  // "star-1" to "star-3" show "star-full.png" up to `stars`, else "star-empty.png".
  static void setStars(engine::Object* menu, int stars);

 protected:
  void onKill() override;

 private:
  // The music back to full volume when the voice line still holds it down.
  void restoreMusic();
};

}  // namespace game
