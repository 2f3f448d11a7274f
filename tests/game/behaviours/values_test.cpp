/*
 * Tests for displays that copy account values and the version into text objects. A value display
 * builds its string from the account and the current language and writes it to the objects named
 * "txt" below it. Changes are picked up frame by frame, so the tests alter the account or
 * language, step one frame and then read the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "game/behaviours/ValueDisplays.h"
#include "game/data/ACCOUNT.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ACCOUNT;

class ValuesTest : public UiFixture {
 protected:
  template <class T>
  T* display(const std::string& name, int texts = 1) {
    engine::Object* o = plain(name);
    for (int i = 0; i < texts; ++i) {
      // One text right below, one deeper inside a panel.
      engine::Object* parent = i == 0 ? o : plain("panel", o);
      plain("txt", parent)->addComponent<game::ObjectText>();
    }
    // Added last, so the texts are already in place when the display starts.
    return o->addComponent<T>();
  }
  static game::ObjectText* text(game::ControlText* c, int i = 0) {
    // Searches the whole tree below the display, so texts inside a panel count too; `i` must be
    // less than the number of texts made.
    return game::ObjBase::findWithNameDeepSet(&c->object(), "txt")[static_cast<size_t>(i)]->getComponent<game::ObjectText>();
  }
};

TEST_F(ValuesTest, ScoreShowsTheLabelOfTheCurrentLanguageAndTheScoreInEveryTxt) {
  const game::StringLocalized label = game::RecordLocalization::getStringLoc("score");
  auto* score = display<game::ControlScore>("score", 2);
  frames(1);
  // The expected label comes from the same records the display uses, with "score" as the fallback
  // when there is no Russian text.
  const std::string ru = label.ru.value_or("score") + ": 0";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(text(score, i)->textRus, ru);
    EXPECT_EQ(text(score, i)->text, ru);  // both languages
  }

  ACCOUNT::AddScore(120);
  game::PUBLIC::language = game::Language::English;
  frames(1);
  EXPECT_EQ(score->stringValue, "score: 120");
  EXPECT_EQ(text(score)->text, "score: 120");
}

TEST_F(ValuesTest, StarsFollowTheAccountInTheNextFrame) {
  auto* stars = display<game::ControlStars>("stars");
  frames(1);
  EXPECT_EQ(text(stars)->text, "0");
  ACCOUNT::AddResults("level-a", 2);
  // The account does not push its changes: the old value stays until the next frame.
  EXPECT_EQ(text(stars)->text, "0");
  frames(1);
  EXPECT_EQ(text(stars)->text, "2");
  ACCOUNT::AddResults("level-b", 3);
  frames(1);
  // Stars of different levels add up: 2 + 3 = 5.
  EXPECT_EQ(text(stars)->text, "5");
}

TEST_F(ValuesTest, WithoutTxtOrWithoutAValueNothingIsShownOrReported) {
  auto* bare = plain("bare")->addComponent<game::ControlStars>();
  auto* none = display<game::ControlText>("none");
  // Counted after the setup, so only what the three frames report can change the sum.
  const int warnings = tw.logs().count(engine::log::Level::Warning) + tw.logs().count(engine::log::Level::Error);
  frames(3);
  EXPECT_EQ(bare->stringValue, "0");
  EXPECT_EQ(none->stringValue, "");
  // With an empty value the text object keeps its default text instead of being cleared.
  EXPECT_EQ(text(none)->text, "text eng");
  EXPECT_EQ(tw.logs().count(engine::log::Level::Warning) + tw.logs().count(engine::log::Level::Error), warnings);
}

TEST_F(UiFixture, VersionGoesIntoItsCanvasTextOnce) {
  engine::Object* o = plain("version");
  auto* canvasText = o->addComponent<engine::CanvasText>();
  auto* v = o->addComponent<game::DisplayVersion>();
  v->textVersion = canvasText;
  // A display without a canvas text must get through its first frame as well.
  plain("no-text")->addComponent<game::DisplayVersion>();
  frames(1);
  EXPECT_EQ(canvasText->text, ACCOUNT::version());
  // The version is written once at the start; a later change to the text must not be overwritten.
  canvasText->text = "changed";
  frames(1);
  EXPECT_EQ(canvasText->text, "changed");
}

}  // namespace
}  // namespace ui_test
