#include "game/services/screens/MenuEnterCode.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

engine::Handle<MenuEnterCode> MenuEnterCode::menuEnter;

void MenuEnterCode::EnterCode(Action onSuccess, Action onCancel, std::optional<std::string> title) {
  if (!menuEnter) {
    engine::World* world = engine::World::current();
    engine::Object* cam = world ? world->mainCamera() : nullptr;
    engine::Object* obj = PUBLIC::GetMenu(kTemplate, cam, kCameraDistance);
    MenuEnterCode* gate = obj ? obj->getComponent<MenuEnterCode>() : nullptr;
    if (!gate) {
      engine::log::error(std::string("MenuEnterCode: no gate from the template \"") + kTemplate + "\"");
      return;
    }
    menuEnter = gate;
  }
  MenuEnterCode* gate = menuEnter.get();
  if (!gate->Init(std::move(onSuccess), std::move(onCancel), std::move(title))) return;
  gate->Activate();
}

bool MenuEnterCode::Init(Action onCorrect, Action onCancel, std::optional<std::string> title) {
  // A tap on what lies behind the gate while it slides out (a card that opens
  // the gate) must not take the answer back: what was decided runs.
  if (answered) {
    engine::log::info(object().name() + ": answered and on its way out; the new request is dropped");
    return false;
  }
  onCorrectAction = std::move(onCorrect);
  onCancelAction = std::move(onCancel);
  onKillAction = onCancelAction;
  answered = false;
  if (title) SetText(&object(), "txt-title", *title);
  // A gate used again asks a new sum, not the one an earlier visitor saw.
  if (setUp_) resetQuestion();
  return true;
}

void MenuEnterCode::init() {
  txtQuestion = nullptr;
  txtEnter = nullptr;
  if (engine::Object* q = findWithNameDeep("txt-question")) txtQuestion = q->getComponent<ObjectText>();
  if (engine::Object* e = findWithNameDeep("txt-enter")) txtEnter = e->getComponent<ObjectText>();
  resetQuestion();
  initButtons();
  engine::Handle<MenuEnterCode> self(this);
  attachTapAction(&object(), "OK", [self] {
    if (MenuEnterCode* m = self.get()) m->onOk();
  });
  attachTapAction(&object(), "BS", [self] {
    if (MenuEnterCode* m = self.get()) m->onBs();
  });
  setUp_ = true;
}

void MenuEnterCode::resetQuestion() {
  const int a = world().random().rangeInt(11, 100);  // 11..99
  const int b = world().random().rangeInt(1, 10);    // 1..9
  setQuestion(a, b);
}

void MenuEnterCode::setQuestion(int a, int b) {
  strAnswer = std::to_string(a + b);
  strEnter.clear();
  outEnter(strEnter);
  if (ObjectText* q = txtQuestion.get()) {
    q->setTextAll(std::to_string(a) + "+" + std::to_string(b) + " =");
    q->redraw();
  }
}

void MenuEnterCode::initButtons() {
  engine::Handle<MenuEnterCode> self(this);
  for (int d = 0; d < 10; ++d) {
    engine::Object* key = findWithNameDeep(std::to_string(d));
    objNumbers[static_cast<size_t>(d)] = key;
    if (!key) {
      engine::log::warning(object().name() + ": no digit key \"" + std::to_string(d) + "\"");
      continue;
    }
    auto* touch = key->getComponent<TouchObject>();
    if (!touch) touch = key->addComponent<TouchObject>();
    touch->onTapActionExternId = [self](int64_t id) {
      if (MenuEnterCode* m = self.get()) m->onNumber(id);
    };
  }
}

int MenuEnterCode::getNumber(int64_t id) const {
  for (size_t d = 0; d < objNumbers.size(); ++d)
    if (engine::Object* key = objNumbers[d].get())
      if (static_cast<int64_t>(key->id()) == id) return static_cast<int>(d);
  return -1;
}

void MenuEnterCode::outEnter(const std::string& str) {
  std::string shown = str;
  if (shown.size() < strAnswer.size()) shown.append(strAnswer.size() - shown.size(), '-');
  if (ObjectText* e = txtEnter.get()) {
    e->setTextAll(shown);
    e->redraw();
  }
}

void MenuEnterCode::onNumber(int64_t id) {
  if (answered) return;
  const int d = getNumber(id);
  if (d < 0 || d > 9) return;
  if (strEnter.size() < strAnswer.size()) {
    strEnter += static_cast<char>('0' + d);
    outEnter(strEnter);
  }
}

void MenuEnterCode::onBs() {
  if (answered) return;
  if (!strEnter.empty()) strEnter.pop_back();
  outEnter(strEnter);
}

void MenuEnterCode::onOk() {
  // Pressed again while the gate slides out after a right answer: the action is on its way already.
  if (answered) return;
  engine::log::info(strEnter + " vs " + strAnswer);
  if (strEnter == strAnswer) {
    answered = true;
    // Nothing behind the sliding gate takes a tap until the answer has gone through.
    if (!holdsTouchLock_) {
      TouchObject::Lock();
      holdsTouchLock_ = true;
    }
    onKillAction = onCorrectAction;
    Close();
    return;
  }
  playAudio(audioWrong);
  resetQuestion();
}

void MenuEnterCode::onKill() {
  // Closed: a hidden gate opened again asks anew.
  answered = false;
  releaseTouchLock();
}

void MenuEnterCode::OnRemoved() {
  // Removed on its way out (the scene went): the lock must not outlive it.
  releaseTouchLock();
  Menu::OnRemoved();
}

void MenuEnterCode::releaseTouchLock() {
  if (!holdsTouchLock_) return;
  holdsTouchLock_ = false;
  TouchObject::UnLock();
}

void MenuEnterCode::onClose() {
  // A second press while the gate closes would run the cancel action twice.
  if (answered) return;
  answered = true;
  Menu::onClose();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuEnterCode, game::Menu, "MenuEnterCode") {
  t.setting("audioWrong", &game::MenuEnterCode::audioWrong);
}
