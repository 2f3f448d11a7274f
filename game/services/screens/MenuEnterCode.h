#pragma once
// The parental gate: a template menu ("MENU-ENTER-CODE") that asks for the
// sum of a two-digit and a one-digit number and lets its action through only
// when the sum is typed right on its digit keys "0" to "9" ("OK" checks,
// "BS" removes the last digit). It slides in and out like every template
// menu and pauses the screen below while it is open.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/menus/Menu.h"

namespace game {

class ObjectText;

class MenuEnterCode : public Menu {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kTemplate = "MENU-ENTER-CODE";
  // The gate stands this far in front of the main camera.
  static constexpr float kCameraDistance = 3;

  // Settings.
  engine::SoundRef audioWrong;

  // State.
  Action onCorrectAction;
  Action onCancelAction;
  engine::Handle<ObjectText> txtQuestion;
  engine::Handle<ObjectText> txtEnter;
  std::string strAnswer;
  std::string strEnter;
  std::array<engine::ObjectRef, 10> objNumbers{};
  bool answered = false;  // a right answer (or a close) is on its way out: the keys are done

  // The gate made last; null once it is gone.
  static engine::Handle<MenuEnterCode> menuEnter;

  // Opens the gate (made from the template when there is none) with a new question.
  static void EnterCode(Action onSuccess, Action onCancel, std::optional<std::string> title);
  // False (and nothing changes) while an answer or a close is on its way out.
  bool Init(Action onCorrect, Action onCancel, std::optional<std::string> title);

  void init() override;
  void onClose() override;

  void resetQuestion();
  // The question a + b, with an empty entry.
  void setQuestion(int a, int b);
  void initButtons();
  // The digit of the key object with that instance id; -1 for none.
  int getNumber(int64_t id) const;
  void onNumber(int64_t id);
  void onOk();
  void onBs();
  // Shows the entry padded with "-" to the answer's length.
  void outEnter(const std::string& str);

 protected:
  void onKill() override;
  void OnRemoved() override;

 private:
  void releaseTouchLock();
  bool setUp_ = false;            // init() has run
  bool holdsTouchLock_ = false;   // taken by a right answer until the gate has closed
};

}  // namespace game
