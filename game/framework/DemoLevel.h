#pragma once
// The level record a demo scene plays as. A mini-game that no level of the
// level table uses is played in a demo scene ("demo-puzzle"); one object of
// that scene carries this component, and a screen opened with no current
// level binds its record (Game::OnCreated), so the demo runs from its intro
// to its win or fail menu like a level. A demo is no level of the table:
// nothing of it is written to the account, and its menus lead to the index.
//
//   {"type": "DemoLevel", "id": "demo-puzzle", "title": "...", "titleEn": "...",
//    "intro": "...", "introEn": "...", "finish": "...", "finishEn": "...",
//    "fail": "...", "failEn": "...", "audioIntro": "demo-puzzle-intro",
//    "audioFinish": "demo-puzzle-finish", "audioFail": "demo-puzzle-fail",
//    "timeGold": 20, "timeSilver": 40, "timeCooper": 60}
//
// Russian texts go in the plain names, English in the "En" ones; an empty
// text is absent. Clip names are looked up under "sounds/".
#include <string>

#include "engine/core/Component.h"
#include "game/data/RecordLevel.h"


namespace game {

class DemoLevel : public engine::Component {
 public:
  std::string id;
  std::string title, titleEn;
  std::string intro, introEn;
  std::string finish, finishEn;
  std::string fail, failEn;
  std::string audioIntro, audioFinish, audioFail;
  float timeGold = 0;
  float timeSilver = 0;
  float timeCooper = 0;

  // The record, marked a demo, its scene the one given.
  RecordLevel record(const std::string& scene) const;
  // The first DemoLevel below `screen` (itself included), else of the world's
  // objects (inactive ones too); null when none.
  static const DemoLevel* find(engine::Object& screen);
};

}  // namespace game
