/*
 * Places markers along x by their values and enlarges the leader. Init collects the markers and
 * reads the track's start from the first; it runs from OnCreated or SetValues only while the list
 * is empty. SetValues moves the markers before it looks for the leader, because the leader is
 * found by position.
 */
#include "game/framework/progress/ProgressFishki.h"

#include <algorithm>
#include <cmath>

#include "game/framework/root/PUBLIC.h"

namespace game {

void ProgressFishki::OnCreated() {
  if (fishki.empty()) Init();
}

void ProgressFishki::Init() {
  std::vector<engine::Object*> children = GetChildsList();
  PUBLIC::SortByIndex(children);
  fishki.assign(children.begin(), children.end());
  if (!fishki.empty() && fishki.front()) startPos = fishki.front()->localPosition();
}

float ProgressFishki::getX(float v) const {
  // Without a track length every marker stays at the start.
  const float share = maxValue > 0 && !std::isnan(v) ? std::clamp(v / maxValue, 0.0f, 1.0f) : 0.0f;
  // With startPos.x -200 and maxValue 100, value 25 gives -200 + 0.25 * 400 = -100, and 100 gives
  // 200.
  return startPos.x + share * 2 * std::fabs(startPos.x);
}

void ProgressFishki::SetValues(const std::vector<float>& values) {
  if (fishki.empty()) Init();
  // Surplus values are ignored; markers without a value keep their place but still compete for the
  // lead.
  const size_t n = std::min(values.size(), fishki.size());
  for (size_t i = 0; i < n; ++i) {
    engine::Object* marker = fishki[i].get();
    if (!marker) continue;
    engine::Vec3 p = marker->localPosition();
    p.x = getX(values[i]);
    marker->setLocalPosition(p);
  }
  engine::Object* leader = nullptr;
  // Values beyond the track's end are clamped to the same x and so tie; the strict comparison
  // leaves a tie to the earlier marker.
  for (auto& m : fishki)
    if (m && (!leader || m->localPosition().x > leader->localPosition().x)) leader = m.get();
  for (auto& m : fishki) {
    if (!m) continue;
    const float s = m.get() == leader ? scaleFirst : scaleOthers;
    m->setLocalScale({s, s, s});
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressFishki, game::ObjBase, "ProgressFishki") {
  using T = game::ProgressFishki;
  t.setting("maxValue", &T::maxValue);
  t.setting("scaleFirst", &T::scaleFirst);
  t.setting("scaleOthers", &T::scaleOthers);
  t.setting("fishki", &T::fishki);
}
