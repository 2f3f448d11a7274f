/*
 * Turns the settings of a scene's component into the level record a demo plays as, and finds that
 * component for a screen. find picks the component, and record then builds a fresh record under
 * the scene's name, leaving the component unchanged. The registration at the end ties the scene's
 * keys to the fields that record reads.
 */
#include "game/framework/DemoLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

namespace {

// An empty text is not assigned, so that language keeps whatever state a new StringLocalized gives
// it.
StringLocalized pair(const std::string& ru, const std::string& en) {
  StringLocalized s;
  if (!ru.empty()) s.ru = ru;
  if (!en.empty()) s.en = en;
  return s;
}

}  // namespace

RecordLevel DemoLevel::record(const std::string& scene) const {
  RecordLevel r;
  r.id = id;
  if (r.id.empty()) {
    engine::log::warning("DemoLevel: the record of \"" + scene + "\" has no id; it plays as \"" + scene + "\"");
    r.id = scene;
  }
  r.visual = scene;
  r.demo = true;
  r.txt_title = pair(title, titleEn);
  r.txt_intro = pair(intro, introEn);
  r.txt_finish = pair(finish, finishEn);
  r.txt_fail = pair(fail, failEn);
  r.audio_intro = audioIntro;
  r.audio_finish = audioFinish;
  r.audio_fail = audioFail;
  // Thresholds out of order would give stars the player cannot read: the demo plays untimed.
  if (timeCooper > 0 && !(timeGold > 0 && timeGold <= timeSilver && timeSilver <= timeCooper)) {
    // Reached only with a positive timeCooper: 20, 40, 60 passes, as do equal neighbours, while
    // 50, 40, 60 ends here because gold is above silver. The texts and clips are already filled
    // in; the three times keep their initial values.
    engine::log::warning("DemoLevel: the times of \"" + r.id + "\" are not gold <= silver <= copper; it plays untimed");
    return r;
  }
  r.timeGold = timeGold;
  r.timeSilver = timeSilver;
  r.timeCooper = timeCooper;
  return r;
}

const DemoLevel* DemoLevel::find(engine::Object& screen) {
  for (const DemoLevel* d : screen.getComponentsInChildren<DemoLevel>(true))
    if (!d->removed()) return d;
  // The screen's own tree has been searched by now, so a component there wins over one elsewhere
  // in the world.
  for (engine::Object* root : screen.world().roots()) {
    if (!root) continue;
    for (const DemoLevel* d : root->getComponentsInChildren<DemoLevel>(true))
      if (!d->removed()) return d;
  }
  return nullptr;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::DemoLevel, engine::Component, "DemoLevel") {
  using D = game::DemoLevel;
  t.setting("id", &D::id);
  t.setting("title", &D::title);
  t.setting("titleEn", &D::titleEn);
  t.setting("intro", &D::intro);
  t.setting("introEn", &D::introEn);
  t.setting("finish", &D::finish);
  t.setting("finishEn", &D::finishEn);
  t.setting("fail", &D::fail);
  t.setting("failEn", &D::failEn);
  t.setting("audioIntro", &D::audioIntro);
  t.setting("audioFinish", &D::audioFinish);
  t.setting("audioFail", &D::audioFail);
  t.setting("timeGold", &D::timeGold);
  t.setting("timeSilver", &D::timeSilver);
  t.setting("timeCooper", &D::timeCooper);
}
