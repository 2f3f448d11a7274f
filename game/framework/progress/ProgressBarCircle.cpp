/*
 * Turns a count and its text into a radial fill and a label. SetCount only stores its values and
 * sets doRedraw, while Init draws at once if the bar is ready. Each drawing route ends in the
 * three-argument Redraw, which clears the flag, takes the fill from fillFor and writes the text
 * with the suffix. An unset circle or txt is skipped.
 */
#include "game/framework/progress/ProgressBarCircle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace game {

namespace {
// A count as a decimal number: whole counts without a point ("3", "2.5").
std::string decimal(float v) {
  // The tests guard the cast, which is undefined for NaN, infinity or a value beyond long long. 3
  // gives "3", while 2.5 goes on to %g.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

void ProgressBarCircle::OnCreated() { ready = true; }

void ProgressBarCircle::OnFirstFrame() { ready = true; }

void ProgressBarCircle::init() { ready = true; }

void ProgressBarCircle::Init(int newMax, int count, const std::string& strCount) {
  if (newMax >= 1) {
    maxCount = newMax;
    currCount = static_cast<float>(count);
  }
  if (ready) Redraw(static_cast<float>(count), strCount, invertedScale);
}

void ProgressBarCircle::SetCount(int count, const std::string& strCount, const std::optional<StringLocalized>& suffix) {
  currCount = static_cast<float>(count);
  currStrCount = strCount;
  // Without the argument the old suffix stays; one with no text in the current language clears it.
  if (suffix) sfx = suffix->getString().value_or("");
  ready = true;
  doRedraw = true;
}

void ProgressBarCircle::Redraw() { Redraw(currCount, currStrCount, invertedScale); }

void ProgressBarCircle::Redraw(float count, bool inverted) {
  engine::log::info("--- " + decimal(count));
  Redraw(count, decimal(count), inverted);
}

float ProgressBarCircle::fillFor(float count, bool invert) const {
  if (maxCount < 1) return 1 - kMinShare;  // no maximum yet: shows nothing used
  // Halves go to the even neighbour (the default rounding mode).
  const float n = invert ? std::nearbyint(static_cast<float>(maxCount) - count) : std::nearbyint(count);
  // With maximum 10, count 3 gives 0.7 (inverted 1 - 7 / 10 = 0.3) and count 0 gives 0.98. Count
  // 12 gives -0.2, which the clamp raises to 0.
  const float fill = 1 - std::max(kMinShare, n / static_cast<float>(maxCount));
  return std::clamp(fill, 0.0f, 1.0f);
}

void ProgressBarCircle::Redraw(float count, const std::string& text, bool invert) {
  doRedraw = false;
  if (circle) circle->fillAmount = fillFor(count, invert);
  if (txt) {
    txt->setTextAll(text + sfx);
    txt->redraw();
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarCircle, game::ProgressBar, "ProgressBarCircle") {
  using T = game::ProgressBarCircle;
  t.setting("circle", &T::circle);
  t.setting("txt", &T::txt);
  t.setting("sfx", &T::sfx);
}
