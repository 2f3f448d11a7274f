/*
 * Cuts a source picture into a grid of separate mesh pieces on the first frame. For each grid
 * place a rectangle of the picture is worked out, translated into the atlas texture and given to a
 * new object as its texture area, then the object is placed under this one. Afterwards the
 * generator marks itself ready and calls its completion, even if no piece could be cut.
 */
#include "game/games/puzzles/GamePuzzle_Generator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/framework/sprites/TexturePixels.h"

namespace game {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

void GamePuzzle_Generator::OnFirstFrame() {
  for (int i = 0; i < x_count; ++i) {
    for (int j = 0; j < y_count; ++j) {
      // The piece's lower left corner measured from the picture's centre, used for cutting; the
      // position set below is the piece's centre. With size.x 100 and four columns, column 0 has
      // its corner at -200 and its centre at -150.
      const Vec2 place{size.x * i - size.x * x_count * 0.5f, size.y * j - size.y * y_count * 0.5f};
      engine::MeshRenderer* piece = CreateItem(size, place);
      if (!piece) break;
      engine::Object& obj = piece->object();
      obj.setParent(&object(), false);
      obj.setLocalPosition({size.x * i - size.x * (x_count - 1) * 0.5f, size.y * j - size.y * (y_count - 1) * 0.5f, 0});
      obj.setName("item-" + std::to_string(i) + "-" + std::to_string(j));
    }
  }
  // Set before the callback, so code run from it already sees the generator as ready. The callback
  // is called through a copy, so it may replace onComplete while running.
  isReady = true;
  if (auto done = onComplete) done();
}

// Returns null, after a warning, when there is no usable source. The new piece has no parent yet;
// the caller attaches and names it.
engine::MeshRenderer* GamePuzzle_Generator::CreateItem(Vec2 pieceSize, Vec2 place) {
  auto* sprite = source.get() ? source.get()->getComponent<SpriteTextureMap2D>() : nullptr;
  if (!sprite) {
    engine::log::warningOnce("GamePuzzle_Generator on \"" + object().name() + "\": no source picture to cut");
    return nullptr;
  }
  // The map item may not exist yet if the source has not been built; it supplies the atlas
  // rectangle needed below.
  if (!sprite->getMapItem()) sprite->rebuild();
  const auto item = sprite->getMapItem();
  auto* sourceRenderer = sprite->object().getComponent<engine::MeshRenderer>();
  const Vec2 texture = texture_pixels::sizeOf(sourceRenderer);
  if (!item || !sourceRenderer || texture.x <= 0 || texture.y <= 0) {
    engine::log::warningOnce("GamePuzzle_Generator on \"" + object().name() + "\": the source shows no picture");
    return nullptr;
  }
  if (item->spriteTrimmed)
    engine::log::warningOnce("GamePuzzle_Generator: picture \"" + item->picName +
                             "\" is trimmed in its atlas; its pieces are cut from the stored part");
  // The piece's rectangle in the stored picture: x from the left, y from the bottom.
  const Vec2 whole = item->spriteSize;
  // Moves the origin from the picture's centre to its corner: for a width of 400, a place.x of
  // -200 becomes 0.
  const float px = place.x + whole.x * 0.5f, py = place.y + whole.y * 0.5f;
  const Rect& at = item->textureRect;  // y from the top, as it lies in the texture
  Rect pixels;
  // A picture stored rotated has its axes swapped, so px runs along the texture's y and the
  // piece's width and height change places. Otherwise only y is flipped: in a picture 300 high, a
  // piece 100 high at py 0 starts 200 below the top.
  if (item->textureRotated)
    pixels = {at.x + py, at.y + px, pieceSize.y, pieceSize.x};
  else
    pixels = {at.x + px, at.y + (whole.y - py - pieceSize.y), pieceSize.x, pieceSize.y};

  engine::Object* obj = world().createObject("item", nullptr);
  auto* filter = obj->addComponent<engine::MeshFilter>();
  auto* renderer = obj->addComponent<engine::MeshRenderer>();
  // By name: the source may already hold a faded copy of its own.
  if (!sourceRenderer->material.name.empty())
    renderer->setMaterialName(sourceRenderer->material.name);
  else if (auto* shared = sourceRenderer->sharedMaterial()) {
    // The copy keeps the source's own material untouched while the piece starts fully opaque.
    auto copy = shared->copy();
    copy->color.a = 1;
    renderer->setSharedMaterial(copy);
  }
  // The pivot is the middle of the piece, matching the centre positions that OnFirstFrame assigns.
  filter->mesh = SpriteTextureMap2D::CreateMesh(pieceSize, {0.5f, 0.5f}, texture_pixels::toCoords(pixels, texture),
                                                item->textureRotated);
  return renderer;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzle_Generator, engine::Component, "GamePuzzle_Generator") {
  t.setting("source", &game::GamePuzzle_Generator::source);
  t.setting("size", &game::GamePuzzle_Generator::size);
  t.count("x_count", &game::GamePuzzle_Generator::x_count, engine::kMostPiecesPerSide);
  t.count("y_count", &game::GamePuzzle_Generator::y_count, engine::kMostPiecesPerSide);
}
