/*
 * Holds the stateless steps from which a picture game builds its start and its finish. At the
 * start the pieces are awaited and sorted, and may be frozen under a help hand until releasePieces
 * frees them. At the finish, finishWhole fades the pieces into the picture, then winOrOfferFinish
 * either wins at once or shows a button whose tap leads to winOnFinishTap. The caller owns the
 * finish flag, stars and time that pass between these steps.
 */
#include "game/games/puzzles/PicturePuzzle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/Game.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/TouchObject.h"
#include "game/games/puzzles/GamePuzzle_Generator.h"
#include "game/games/puzzles/GamePuzzle_Helper.h"

namespace game {

using engine::Object;

Object* PicturePuzzle::findContainer(Game& game, const std::string& containerName) {
  Object* container = game.findWithNameDeep(containerName);
  if (!container)
    engine::log::error(game.object().name() + ": no piece container \"" + containerName + "\"; nothing to play");
  return container;
}

// With no generator, or one already done, setUp runs before this call returns, so whatever it uses
// must be in place beforehand. Otherwise it replaces the generator's onComplete. Without a
// container setUp is dropped.
void PicturePuzzle::whenPiecesReady(Object* container, std::function<void()> setUp) {
  if (!container) return;
  auto* generator = container->getComponent<GamePuzzle_Generator>();
  if (generator && !generator->isReady)
    generator->onComplete = std::move(setUp);
  else
    setUp();
}

std::vector<Object*> PicturePuzzle::sortedPieces(Object* container) {
  std::vector<Object*> pieces = ObjBase::GetChildsList(container);
  PUBLIC::SortByIndex(pieces);
  return pieces;
}

// It only hides: after one fail or more in a row it returns early and the hints stay as they are,
// so it does not switch a hidden hint back on.
void PicturePuzzle::correctParams(Object* container, const std::string& levelId) {
  if (!container || ACCOUNT::GetFailsInRow(levelId) > 0) return;
  for (Object* piece : ObjBase::GetChildsList(container))
    if (Object* hint = ObjBase::findWithNameDeep(piece, kNumberHint)) hint->setActive(false);
}

void PicturePuzzle::setUpFinishButton(Object* button, std::function<void(int64_t)> onTap) {
  if (!button) return;
  // Sized to the picture when the button is shown: its sprite may not be built yet.
  if (!button->getComponent<engine::Collider>()) button->addComponent<engine::BoxCollider>();
  // An existing TouchObject is kept and only its handler is replaced, so a button set up in the
  // level data works too.
  auto* touch = button->getOrAddComponent<TouchObject>();
  touch->onTapActionExternId = std::move(onTap);
  button->setActive(false);
}

Object* PicturePuzzle::setUpResultPicture(Game& game, const std::string& pictureName) {
  if (pictureName.empty()) return nullptr;
  Object* pic = game.findWithNameDeep(pictureName);
  if (pic) ObjBase::SetAlpha(pic, 0);
  return pic;
}

void PicturePuzzle::addPuzzleBorder(Object* piece, Object* border) {
  if (!piece || !border) return;
  Object* copy = piece->world().clone(border);
  if (!copy) return;
  // The copy is switched on itself, so the border template may stay inactive in the scene. The
  // local position comes after setParent because it is measured from the piece.
  copy->setActive(true);
  ObjBase::RedrawSprite(copy);
  copy->setParent(piece, false);
  copy->setLocalPosition({0, 0, -1});
}

void PicturePuzzle::bindRemixButton(Game& game, const std::string& buttonName, std::function<void()> restart) {
  if (buttonName.empty()) return;
  Object* button = game.findWithNameDeep(buttonName);
  if (!button) return;
  if (auto* touch = button->getComponent<TouchObject>()) touch->onTapActionExtern = std::move(restart);
}

// Both fades share one duration, so the picture appears at the rate the pieces vanish. Either
// object may be null and is then skipped.
void PicturePuzzle::fadeFinish(Object* container, Object* pic, float fadeTime) {
  engine::AnimArgs a;
  a.time = fadeTime;
  if (container) engine::anim::fadeTo(container, 0, a);
  if (pic) engine::anim::fadeTo(pic, 1, a);
}

void PicturePuzzle::fadeUndo(Object* container, Object* pic, float fadeTime) {
  engine::AnimArgs a;
  a.time = fadeTime;
  if (container) engine::anim::fadeTo(container, 1, a);
  if (pic) engine::anim::fadeTo(pic, 0, a);
}

void PicturePuzzle::showFinishButton(Object* button) {
  if (!button) return;
  button->setActive(true);
  // A box of size (1, 1, 1) is taken as not yet fitted; another size is kept as it was set. The
  // button must be active and its sprite redrawn before fitToBounds, which needs the drawn bounds.
  if (auto* box = button->getComponent<engine::BoxCollider>(); box && box->size == engine::Vec3{1, 1, 1}) {
    ObjBase::RedrawSprite(button);
    box->fitToBounds();
  }
  setColliders(button, true);
  // The alpha is read before it is zeroed, because it is the fade's target: a button at 0.8 goes
  // from 0 back to 0.8, not to 1.
  const float own = ObjBase::GetAlpha(button);
  ObjBase::SetAlpha(button, 0);
  engine::AnimArgs a;
  a.time = kButtonFadeTime;
  engine::anim::fadeTo(button, own, a);
}

void PicturePuzzle::hideFinishButton(Object* button) {
  if (!button) return;
  // The colliders go off at once, so the button takes no second tap during the half-second fade.
  // The object itself stays active.
  setColliders(button, false);
  engine::AnimArgs a;
  a.time = kButtonFadeTime;
  engine::anim::fadeTo(button, 0, a);
}

bool PicturePuzzle::finishWhole(Game& game, const std::vector<engine::Object*>& pieces, engine::Object* container,
                                engine::Object* pic, float fadeTime, const std::string& onFinishMessage,
                                bool& finish) {
  for (engine::Object* piece : pieces) setColliders(piece, false);
  fadeFinish(container, pic, fadeTime);
  // Set before the message goes out, so a handler that runs inside SendMessage already sees the
  // picture as finished.
  finish = true;
  game.SendMessage(onFinishMessage);
  return !game.removed();
}

void PicturePuzzle::winOrOfferFinish(Game& game, engine::Object* button, const engine::SoundRef& completeSound,
                                     int& stars, float& time) {
  if (!game.IsRunning()) return;
  if (!button) {
    game.GameWin();
    return;
  }
  game.started = false;
  // A negative startTime counts as no time played. Started at 12 and completed at 47.5, the level
  // keeps 35.5 seconds, however long the player then waits to tap the button. stars and time are
  // written only on this path, not when the level is won at once.
  time = game.startTime >= 0 ? static_cast<float>(game.world().time() - game.startTime) : 0;
  stars = game.currStars();
  showFinishButton(button);
  game.playAudio(completeSound);
}

void PicturePuzzle::winOnFinishTap(Game& game, engine::Object* button, int stars, float time) {
  hideFinishButton(button);
  game.GameWin(stars, time);
}

// Covers all colliders of the object itself, not those of its children; collidersOn answers true
// as soon as one of them is enabled.
void PicturePuzzle::setColliders(Object* obj, bool on) {
  if (!obj) return;
  for (engine::Collider* c : obj->getComponents<engine::Collider>()) c->setEnabled(on);
}

bool PicturePuzzle::collidersOn(Object* obj) {
  if (!obj) return false;
  for (engine::Collider* c : obj->getComponents<engine::Collider>())
    if (c->enabled()) return true;
  return false;
}

// The release callback must call releasePieces itself, as nothing here undoes the freeze. When
// null is returned, release is dropped without being run, so the caller has to start play on its
// own.
GamePuzzle_Helper* PicturePuzzle::startHelper(Game& game, const std::vector<Object*>& pieces,
                                              std::function<void()> release) {
  if (pieces.empty() || !pieces.front()) return nullptr;
  engine::World& world = game.world();
  Object* help = world.templateExists(kHelpTemplate) ? world.instantiate(kHelpTemplate, &game.object()) : nullptr;
  GamePuzzle_Helper* helper = help ? help->getComponent<GamePuzzle_Helper>() : nullptr;
  if (!helper) {
    engine::log::error(std::string("PicturePuzzle: the help template \"") + kHelpTemplate +
                       "\" is missing or has no GamePuzzle_Helper; the pieces are free at once");
    // An instance without the helper component is deleted, so it does not stay on screen with
    // nothing driving it.
    if (help) ObjBase::Delete(help);
    return nullptr;
  }
  helper->Play(pieces.front(), std::move(release));
  for (Object* piece : pieces) {
    setColliders(piece, false);
    for (ObjBase* c : piece->getComponents<ObjBase>()) c->freeze();
  }
  return helper;
}

// Turns on every collider and unfreezes every ObjBase of a piece, whatever their state was before
// startHelper; a piece that should stay locked must be locked again afterwards.
void PicturePuzzle::releasePieces(const std::vector<Object*>& pieces) {
  for (Object* piece : pieces) {
    if (!piece) continue;
    setColliders(piece, true);
    for (ObjBase* c : piece->getComponents<ObjBase>()) c->unfreeze();
  }
}

// Pieces may lie at different depths: (0, 0, -5) and (3, 4, 0) are 5 apart.
float PicturePuzzle::distance2D(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double PicturePuzzle::clipLength(engine::World& world, const engine::SoundRef& clip) {
  if (clip.empty()) return 0;
  auto c = world.service<engine::Audio>().clip(clip.name);
  return c ? c->length() : 0;
}

}  // namespace game
