// The parental gate on its own template "MENU-ENTER-CODE": the sum, the
// entry, the keys, closing without an answer and the gate used again.
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/input/Input.h"
#include "game/framework/root/Game.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/screens/MenuEnterCode.h"
#include "tests/game/services/ServicesTestSupport.h"

using game::MenuEnterCode;

namespace services_test {
namespace {

class ParentalGateTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    game::Game::ResetForTests();
    game::TouchObject::ResetForTests();
    makeWorld();
    world->load(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                    "components": [{"type": "Camera", "orthographicSize": 384}]}]})");
  }
  void TearDown() override {
    world.reset();
    game::TouchObject::ResetForTests();
    game::Game::ResetForTests();
    ServicesTest::TearDown();
  }

  // Opens the gate with counting actions and waits for its slide-in.
  MenuEnterCode* open(bool withCancel = true) {
    MenuEnterCode::EnterCode([this] { ++successes; }, withCancel ? std::function<void()>([this] { ++cancels; }) : nullptr,
                             std::string("TEST TITLE"));
    world->run(1.0);
    return MenuEnterCode::menuEnter.get();
  }
  // "0".."9" are digit keys, 'B' is "BS".
  void type(MenuEnterCode* gate, const std::string& keys) {
    for (char k : keys) tap(gate, k == 'B' ? "BS" : std::string(1, k));
  }
  void tap(MenuEnterCode* gate, const std::string& name) {
    engine::Object* key = gate->findWithNameDeep(name);
    ASSERT_TRUE(key) << name;
    auto* touch = key->getComponent<game::TouchObject>();
    ASSERT_TRUE(touch) << name;
    touch->activateOnTap();
  }
  std::string entry(MenuEnterCode* gate) { return gate->txtEnter->text; }

  int successes = 0;
  int cancels = 0;
};

TEST_F(ParentalGateTest, TheSumItsEntryAndWaysOut) {
  struct Case {
    const char* what;
    int a, b;
    const char* keys;   // typed first
    const char* shown;  // the entry then
    const char* then;   // "OK", "OK OK" (again during the slide-out), "CLOSE CLOSE", "BACK" or nothing
    int successes, cancels;
    bool closes;
  } cases[] = {
      {"right sum, a third digit ignored", 47, 3, "507", "50", "OK", 1, 0, true},
      {"right sum, OK again while sliding out", 47, 3, "50", "50", "OK OK", 1, 0, true},
      {"wrong sum asks anew", 47, 3, "05", "05", "OK", 0, 0, false},
      {"incomplete entry is wrong", 47, 3, "5", "5-", "OK", 0, 0, false},
      {"three-digit answer, three dashes", 95, 7, "", "---", "", 0, 0, false},
      {"backspace", 95, 7, "10B", "1--", "", 0, 0, false},
      {"backspace on an empty entry", 47, 3, "B", "--", "", 0, 0, false},
      {"close button cancels once", 47, 3, "5", "5-", "CLOSE CLOSE", 0, 1, true},
      {"back key cancels", 47, 3, "50", "50", "BACK", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    successes = cancels = 0;
    MenuEnterCode* gate = open();
    ASSERT_TRUE(gate);
    engine::Handle<MenuEnterCode> alive(gate);
    EXPECT_EQ(game::Game::pauseCount, 1);
    gate->setQuestion(c.a, c.b);
    EXPECT_EQ(gate->txtQuestion->text, std::to_string(c.a) + "+" + std::to_string(c.b) + " =");
    type(gate, c.keys);
    EXPECT_EQ(entry(gate), c.shown);

    const std::string then = c.then;
    if (then.rfind("OK", 0) == 0) tap(gate, "OK");
    if (then == "OK OK") {
      world->run(0.2);
      ASSERT_TRUE(alive);
      tap(gate, "OK");
    }
    if (then == "CLOSE CLOSE") {
      tap(gate, "button-close");
      tap(gate, "button-close");
      world->step();
      ASSERT_TRUE(alive);
      tap(gate, "button-close");
    }
    if (then == "BACK") world->world().service<engine::Input>().pressKey(engine::Key::Back);
    if (then == "OK" && !c.closes) {
      // A wrong answer: the wrong sound and a new question with an empty entry.
      EXPECT_EQ(gate->GetAudioSource()->clip.name, "sounds/fail");
      EXPECT_TRUE(gate->strEnter.empty());
      EXPECT_EQ(entry(gate), std::string(gate->strAnswer.size(), '-'));
    }
    world->run(1.5);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(!alive, c.closes);
    if (c.closes) {
      EXPECT_EQ(game::Game::pauseCount, 0);
    } else {
      alive->Close();  // make way for the next case
      world->run(1.5);
      ASSERT_FALSE(alive);
      EXPECT_EQ(cancels, 1);  // the cancel action runs at the end of every close
    }
  }
}

TEST_F(ParentalGateTest, AGateUsedAgainAsksANewQuestion) {
  MenuEnterCode* gate = open();
  ASSERT_TRUE(gate);
  gate->hideble = true;  // kept after closing, as a hidden gate is
  gate->setQuestion(47, 3);
  type(gate, "5");
  tap(gate, "button-close");
  world->run(1.5);
  ASSERT_TRUE(MenuEnterCode::menuEnter);
  EXPECT_FALSE(gate->object().activeSelf());

  MenuEnterCode* again = open(false);
  ASSERT_EQ(again, gate);
  EXPECT_TRUE(again->strEnter.empty()) << "the last visitor's digits are still there";
  EXPECT_NE(again->txtQuestion->text, "47+3 =");
  EXPECT_EQ(entry(again), std::string(again->strAnswer.size(), '-'));
  // And it still opens: the right answer lets the action through once.
  type(again, again->strAnswer);
  tap(again, "OK");
  world->run(1.5);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(cancels, 1);  // from the first close only
}

TEST_F(ParentalGateTest, QuestionsStayInTheirRanges) {
  MenuEnterCode* gate = open();
  ASSERT_TRUE(gate);
  for (int i = 0; i < 300; ++i) {
    gate->resetQuestion();
    const int answer = std::stoi(gate->strAnswer);
    EXPECT_GE(answer, 12);
    EXPECT_LE(answer, 108);
    EXPECT_EQ(entry(gate), std::string(gate->strAnswer.size(), '-'));
  }
  EXPECT_EQ(gate->findWithNameDeep("txt-title")->getComponent<game::ObjectText>()->text, "TEST TITLE");
}

}  // namespace
}  // namespace services_test
