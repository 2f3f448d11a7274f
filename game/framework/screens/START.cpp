/*
 * Drives the loading screen in two phases that are told apart by toLoad. Until it is set, each
 * frame repeats the orientation check; once it is set, the frames wait out kLoadDelay, start a
 * single load and then write its progress. The text handles are filled in the first frame and may
 * be empty, so each use tests them first.
 */
#include "game/framework/screens/START.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/device/Platform.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/Camera2D.h"

namespace game {

namespace {

// A missing object and an object without a text component give the same warning and a null result.
ObjectText* textOf(ObjBase& self, const char* name) {
  engine::Object* obj = self.findWithNameDeep(name);
  ObjectText* text = obj ? obj->getComponent<ObjectText>() : nullptr;
  if (!text) engine::log::warning("START: no text \"" + std::string(name) + "\" under " + self.object().name());
  return text;
}

}  // namespace

void START::OnFirstFrame() {
  txt = textOf(*this, "txt");
  txtPercent = textOf(*this, "txt-percent");
  if (ObjectText* p = txtPercent.get()) p->object().setActive(false);
  CheckOrientation();
}

void START::CheckOrientation() {
  // Nothing has been changed at this point, so the check can be repeated frame after frame until
  // the device fits.
  if (!correctRotation()) return;
  Delete(findWithNameDeep("star"));
  if (ObjectText* p = txtPercent.get()) p->object().setActive(true);
  if (ObjectText* t = txt.get()) {
    t->setText(RecordLocalization::getStringLoc("loading"));
    t->redraw();
  }
  startTime = world().time();
  toLoad = true;
}

bool START::correctRotation() {
  return correctRotation(engine::device::isAndroid(), world().service<engine::Input>().orientation(),
                         Camera2D::targetWidth, Camera2D::targetHeight);
}

bool START::correctRotation(bool android, engine::Orientation orientation, int targetWidth, int targetHeight) {
  if (!android) return true;
  using O = engine::Orientation;
  // A design area of 1920 by 1080 accepts either landscape side, and one of 1080 by 1920 accepts
  // portrait either way up.
  if (targetWidth > targetHeight) return orientation == O::LandscapeLeft || orientation == O::LandscapeRight;
  if (targetWidth < targetHeight) return orientation == O::Portrait || orientation == O::PortraitUpsideDown;
  return false;
}

bool START::isLandscape() {
  const auto o = world().service<engine::Input>().orientation();
  return o == engine::Orientation::LandscapeLeft || o == engine::Orientation::LandscapeRight;
}

bool START::isPortrait() {
  const auto o = world().service<engine::Input>().orientation();
  return o == engine::Orientation::Portrait || o == engine::Orientation::PortraitUpsideDown;
}

void START::OnFrame() {
  if (toLoad) {
    // The test on async keeps later frames from starting a second load while the first is running.
    if (!async && world().time() - startTime > kLoadDelay) {
      async = world().loadSceneAsync(kSceneToLoad, engine::LoadMode::Single);
      // A Single load replaces the current scene, so this component may be gone by now and its
      // members must not be used.
      if (removed()) return;
    }
  } else {
    CheckOrientation();
    if (removed()) return;
  }
  if (async) setProgress(async->done ? 1.0f : async->progress);
}

// With that rounding 0.125 (12.5) gives "12%" and 0.375 (37.5) gives "38%".
std::string START::percentText(float progress) {
  // Halves go to the even neighbour (the default rounding mode).
  return std::to_string(static_cast<long>(std::nearbyint(progress * 100.0f))) + "%";
}

void START::setProgress(float progress) {
  ObjectText* p = txtPercent.get();
  if (!p) return;
  p->setTextAll(percentText(progress));
  p->redraw();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::START, game::ObjBase, "START") {}
