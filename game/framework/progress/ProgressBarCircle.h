#pragma once
// The heads-up display's circle: a radial fill that shows what is left of the
// maximum (never quite empty) and a text in its middle, followed by a suffix.
// Ready from its creation; it uses no prototypes.
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Canvas.h"
#include "game/data/StringLocalized.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarCircle : public ProgressBar {
 public:
  // Settings.
  engine::Handle<engine::CanvasImage> circle;  // the radial image
  engine::Handle<ObjectText> txt;              // the text in the middle
  std::string sfx;                             // written after the text

  // State.
  std::string currStrCount;                    // the text of the next Redraw()

  static constexpr float kMinShare = 0.02f;    // the fill never goes beyond 98 %

  void OnCreated() override;
  void OnFirstFrame() override;
  void init();

  using ProgressBar::Init;
  using ProgressBar::SetCount;
  // A maximum of at least 1 is stored with the count; a ready circle draws at
  // once with strCount (which is not kept for later redraws), also when the
  // maximum is ignored.
  void Init(int maxCount, int count, const std::string& strCount);
  // Value and text for the next frame's redraw; the suffix, when given,
  // becomes its text in the current language.
  void SetCount(int count, const std::string& strCount, const std::optional<StringLocalized>& sfx);

  // With the stored text.
  void Redraw() override;
  // With the count written as a number.
  void Redraw(float count, bool inverted) override;
  void Redraw(float count, const std::string& text, bool invert);

  // The fill for a count: 1 - max(0.02, n / maxCount), n the rounded count
  // (inverted: the maximum minus the count, rounded).
  float fillFor(float count, bool invert) const;
};

}  // namespace game
