/*
 * Steps a quad's texture rectangle through the frames by elapsed time. The first frame caches the
 * object's Sprite2D and its starting rectangle; each later update turns the running position into
 * a row and column, writes the shifted rectangle, rebuilds the mesh and then advances the
 * position. Without a sprite the updates do nothing.
 */
#include "game/framework/sprites/AnimationCaders.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/sprites/Sprite2D.h"

namespace game {

void AnimationCaders::OnCreated() {
  if (!object().getComponent<Sprite2D>()) object().addComponent<Sprite2D>();
}

void AnimationCaders::OnFirstFrame() {
  engine::log::info("Animation start!");
  spr = object().getComponent<Sprite2D>();
  if (!spr) {
    engine::log::info("no sprite2D!");
    return;
  }
  // Replaces whatever the setting held: the sprite's own rectangle is the grid's origin.
  firstTexCoords = spr->TextureCoords();
  engine::log::info(spr->object().name());
}

void AnimationCaders::OnFrame() {
  Sprite2D* s = spr.get();
  if (!s) return;
  const int f = static_cast<int>(currFloat);
  const engine::Vec2 size = s->size;
  // A frame wider than the texture gives no whole column: the frames then run on to the right.
  const int columns = size.x > 0 ? static_cast<int>(texSize.x / size.x) : 0;
  // With a 512 pixel texture and frames 100 wide there are 5 columns, so frame 7 lands in row 1,
  // column 2.
  const int row = columns != 0 ? f / columns : 0;
  const int column = f - columns * row;
  const float pad = static_cast<float>(cadersPadding);
  s->TextureCoords(engine::Rect{firstTexCoords.x + (size.x + pad) * static_cast<float>(column),
                                firstTexCoords.y + (size.y + pad) * static_cast<float>(row), firstTexCoords.width,
                                firstTexCoords.height});
  s->UpdateMesh();
  currFloat += static_cast<float>(world().deltaTimeOf(&object())) * static_cast<float>(speed);
  // Restarts at exactly 0, dropping any overshoot.
  if (currFloat >= static_cast<float>(cadersNumber)) currFloat = 0;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::AnimationCaders, engine::Component, "AnimationCaders") {
  using T = game::AnimationCaders;
  t.setting("texSize", &T::texSize);
  t.count("cadersNumber", &T::cadersNumber, engine::kMostCopies);
  t.setting("cadersPadding", &T::cadersPadding);
  t.setting("speed", &T::speed);
  t.setting("firstTexCoords", &T::firstTexCoords);
}
