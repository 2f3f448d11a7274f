// Textures, materials and meshes as resources: loading, caching, sharing and bad input.
#include <array>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Created before its children, as a game object is: notes whether their materials are loaded by then.
struct MaterialProbe : Component {
  // Starts false, so the test fails if no direct child carries a MeshRenderer as well as when its
  // material is still null. With several such children the last one decides.
  bool childMaterialLoaded = false;
  void OnCreated() override {
    for (Object* c : object().children())
      if (auto* r = c->getComponent<MeshRenderer>()) childMaterialLoaded = r->sharedMaterial() != nullptr;
  }
};

}  // namespace

// Sits outside the unnamed namespace. The string is the type name that the scene JSON below uses
// to ask for the probe.
ENGINE_COMPONENT_NAMED(MaterialProbe, engine::Component, "MaterialProbe") {}

namespace {

// The probe sits on the parent and looks down at its child. If materials were fetched only as each
// component was created, the child's would still be null when the probe's OnCreated runs.
TEST(Materials, AreLoadedWhenTheSceneFileIsBuiltBeforeAnyComponentIsCreated) {
  RenderScene scene;
  scene.dir.write("materials/ui.json", R"({"color": [1, 0, 0, 1]})");
  scene.tw.load(R"({"objects": [{"name": "game", "components": [{"type": "MaterialProbe"}],
    "children": [{"name": "piece", "components": [{"type": "MeshRenderer", "material": "ui"}]}]}]})");
  auto* probe = scene.world().find("game")->getComponent<MaterialProbe>();
  ASSERT_TRUE(probe);
  EXPECT_TRUE(probe->childMaterialLoaded);
}

TEST(Textures, CachedWhileHeldThenKeptWithinTheBudget) {
  RenderScene scene;
  // At 4 by 2 pixels and four bytes a pixel, each picture weighs 32 bytes once decoded. The budget
  // below is set in these terms.
  writePng(scene.dir.path() / "textures/a.png", 4, 2, [](int, int) { return kRed; });
  writePng(scene.dir.path() / "textures/b.png", 4, 2, [](int, int) { return kGreen; });
  Textures& textures = scene.world().service<Textures>();
  auto a = textures.load("textures/a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 4);
  EXPECT_EQ(a->height(), 2);
  // Compares pointers: both spellings must give the one shared texture, and the read count of 1
  // confirms that the file was not opened twice.
  EXPECT_EQ(textures.load("textures/a"), a) << "the name without .png finds the same picture";
  EXPECT_EQ(textures.readCount(), 1);
  ASSERT_TRUE(a->pixels());  // decoded: it now weighs on the budget
  // Drops the test's only reference, so from here the texture lives on only because the cache
  // keeps it.
  a.reset();
  EXPECT_EQ(textures.liveCount(), 1) << "let go, but kept for reuse";
  // The returned pointer is a temporary that dies with this statement, so a is unheld again when
  // the budget shrinks below.
  EXPECT_TRUE(textures.load("textures/a"));
  EXPECT_EQ(textures.readCount(), 1);

  // The budget counts the held pictures too: with b held and room for one
  // picture only, the unheld a goes; the held b stays whatever the budget.
  auto b = textures.load("textures/b");
  ASSERT_TRUE(b->pixels());
  // Room for 32 bytes, while a and b decoded take 64. The excess must go at once, within this
  // call, since the count is checked with no load or frame in between.
  textures.setKeepBudget(4 * 2 * 4);
  EXPECT_EQ(textures.liveCount(), 1);
  // Even with no budget at all b survives, because the local pointer still holds it. A held
  // texture can therefore keep the total above the budget.
  textures.setKeepBudget(0);
  EXPECT_EQ(textures.liveCount(), 1);
  b.reset();
  textures.releaseUnused();
  EXPECT_EQ(textures.liveCount(), 0);
  EXPECT_TRUE(textures.load("textures/a"));
  // The three reads are a, b, and a once more after its release. The load that came while a was
  // kept added none.
  EXPECT_EQ(textures.readCount(), 3) << "a released picture is read again";
}

// A screen's pictures are let go when it closes; when it comes back within
// the budget nothing is decoded again.
TEST(Textures, AScreenThatComesBackDecodesNothingAnew) {
  RenderScene scene;
  writePng(scene.dir.path() / "textures/sky.png", 16, 16, [](int, int) { return kBlue; });
  writePng(scene.dir.path() / "textures/sun.png", 8, 8, [](int, int) { return kRed; });
  const char* screen = R"({"objects": [{"name": "screen", "children": [
    {"name": "sky", "components": [{"type": "SpriteRenderer", "picture": "textures/sky.png"}]},
    {"name": "sun", "components": [{"type": "SpriteRenderer", "picture": "textures/sun"}]}]}]})";
  Textures& textures = scene.world().service<Textures>();
  // The decode count is static, so it also carries what earlier tests in the same process decoded.
  // Only the difference from this starting value is checked.
  const int decodedBefore = Textures::decodeCount();
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    scene.tw.load(screen);
    scene.frame();
    // Both sprites are centred on the origin. Red there means that the sun, listed later, is drawn
    // over the blue sky.
    EXPECT_TRUE(near(scene.atWorld({0, 0}), kRed));
    scene.world().destroy(scene.world().find("screen"));
    scene.frame();
    // Both figures are totals, not per visit: the first visit brings them to 2, and the later
    // visits must leave them there. A third read or decode would mean that a picture was dropped
    // when its screen was destroyed.
    EXPECT_EQ(textures.readCount(), 2);
    EXPECT_EQ(Textures::decodeCount() - decodedBefore, 2);
  }
}

// Pictures read from files let their decoded pixels go once uploaded; what
// needs them again (another renderer, a screenshot, pixels()) still gets them.
TEST(Textures, APictureWithoutItsPixelsStillDrawsEverywhere) {
  RenderScene scene(64, 64);
  // The orthographic size is half the view's height, so 32 on a 64-pixel display makes one world
  // unit a pixel, and the 64 by 64 quad fills the display exactly.
  scene.camera()->getComponent<Camera>()->orthographicSize = 32;
  writePng(scene.dir.path() / "textures/q.png", 64, 64, quadrants);
  auto m = scene.textured("textures/q.png");
  std::shared_ptr<Texture> t = m->texture;
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->holdsPixels()) << "decoded when first drawn";
  EXPECT_EQ(t->width(), 64) << "its size is known before";
  scene.quad("q", {0, 0, 0}, {64, 64}, m);
  scene.frame();
  EXPECT_FALSE(t->holdsPixels()) << "the upload holds the picture";
  EXPECT_TRUE(near(scene.display().pixel(10, 10), kRed));

  // A screenshot of the frame.
  auto shotPath = scene.dir.path() / "shot.png";
  ASSERT_TRUE(scene.display().saveScreenshot(shotPath.string()));
  SDL_Surface* shot = IMG_Load(shotPath.string().c_str());
  ASSERT_TRUE(shot);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  // Steps to pixel (50, 50), in the white bottom-right quarter. The pitch is the row length in
  // bytes and may include padding, so it is used instead of width times four. RGBA32 fixes the
  // byte order in memory as red, green, blue, alpha on every platform.
  const auto* px = static_cast<const Uint8*>(rgba->pixels) + 50 * rgba->pitch + 50 * 4;
  EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), (std::array<int, 3>{255, 255, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);

  // A picture target with its own renderer: the texture is uploaded there from
  // its file again.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  // The new renderer is registered before the texture is asked for its copy on it.
  render_devices::add(r);
  SDL_Texture* up = t->sdl(r);
  ASSERT_TRUE(up);
  SDL_RenderCopy(r, up, nullptr, nullptr);
  // SDL may queue render commands. The flush makes the copy land in the surface before its memory
  // is read directly below.
  SDL_RenderFlush(r);
  Uint8 cr, cg, cb, ca;
  // Reads x 50, y 10, in the green top-right quarter. Indexing by 64 works because rows of 32-bit
  // pixels need no padding.
  SDL_GetRGBA(static_cast<const Uint32*>(target->pixels)[10 * 64 + 50], target->format, &cr, &cg, &cb, &ca);
  EXPECT_EQ((std::array<int, 3>{cr, cg, cb}), (std::array<int, 3>{0, 255, 0}));
  // Unregistered while it still exists, because SDL_DestroyRenderer also frees the textures made
  // with it. The surface goes last, as the software renderer draws into it.
  render_devices::remove(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);

  // Back on the display's renderer, and the pixels for a caller that encodes them.
  scene.frame();
  EXPECT_TRUE(near(scene.display().pixel(10, 60), kBlue));
  SDL_Surface* pixels = t->pixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->w, 64);
  // The last pixel, bottom right, is opaque white: all four bytes are 255, so the check holds
  // whatever the channel order.
  EXPECT_EQ(static_cast<const Uint32*>(pixels->pixels)[63 * 64 + 63], 0xFFFFFFFFu);
}

TEST(Textures, PngBytesMakeATextureThatDraws) {
  RenderScene scene;
  auto t = scene.world().service<Textures>().fromPngBytes(pngBytes(8, 8, [](int, int) { return kGreen; }), "icon-1");
  ASSERT_TRUE(t);
  // No file called icon-1 was written, so the load can succeed only if fromPngBytes entered the
  // texture in the cache under that name.
  EXPECT_EQ(scene.world().service<Textures>().load("icon-1"), t);
  auto m = std::make_shared<Material>();
  m->texture = t;
  scene.quad("icon", {0, 0, 0}, {64, 64}, m);
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kGreen));
}

TEST(Textures, MissingTextureDrawsNothingAndIsLoggedOnce) {
  RenderScene scene;
  scene.dir.write("materials/ghost.json", R"({"texture": "textures/nothere.png"})");
  auto ghost = scene.world().service<Materials>().load("ghost");
  ASSERT_TRUE(ghost);
  // A missing picture does not make the material itself fail: it loads, and carries a flag that
  // says its texture was not found.
  EXPECT_TRUE(ghost->textureMissing());
  scene.quad("a", {0, 0, 0}, {100, 100}, ghost);
  // Uses the other spelling of the material's name, so the single log line below must hold across
  // both spellings, two quads, a sprite and three frames.
  scene.quad("b", {200, 0, 0}, {100, 100}, scene.world().service<Materials>().load("materials/ghost"));
  Object* s = scene.world().createObject("sprite");
  s->addComponent<SpriteRenderer>()->setPicture("textures/nothere.png");
  scene.tw.step(3);
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kBlack));
  EXPECT_TRUE(near(scene.atWorld({200, 0}), kBlack));
  EXPECT_EQ(scene.tw.logs().count("textures/nothere.png"), 1) << scene.tw.logs().all();
}

TEST(Textures, BrokenPngIsLoggedAndDrawsNothing) {
  RenderScene scene;
  // The file exists but does not decode, which is a different failure from the missing file above.
  scene.dir.write("textures/broken.png", "this is not a picture");
  Object* s = scene.world().createObject("sprite");
  auto* sprite = s->addComponent<SpriteRenderer>();
  sprite->setPicture("textures/broken.png");
  scene.tw.step(2);
  EXPECT_EQ(sprite->texture(), nullptr);
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kBlack));
  EXPECT_EQ(scene.tw.logs().count("textures/broken.png"), 1) << scene.tw.logs().all();
  Vec3 c, sz;
  // Without a usable picture the sprite has no size, so localBounds reports false, and callers
  // must check that before using the two outputs.
  EXPECT_FALSE(sprite->localBounds(c, sz));

  // Begins like a PNG but is not one, so a check of the first bytes alone would let it through.
  // The failure must give null and a log line with the given name.
  EXPECT_EQ(scene.world().service<Textures>().fromPngBytes("\x89PNG garbage", "icon-2"), nullptr);
  EXPECT_TRUE(scene.tw.logs().contains("icon-2"));
}

TEST(Materials, FileFieldsAndBadInput) {
  RenderScene scene;
  writePng(scene.dir.path() / "atlas/ui.png", 64, 64, quadrants);
  scene.dir.write("materials/ui.json",
                  R"({"texture": "atlas/ui.png", "atlas": "atlas/ui.plist", "color": [1, 0.5, 0, 0.25], "blend": "additive"})");
  scene.dir.write("materials/bad.json", "{not json");
  scene.dir.write("materials/odd.json", R"({"color": "red", "blend": "sideways"})");
  Materials& materials = scene.world().service<Materials>();

  auto ui = materials.load("ui");
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->atlas, "atlas/ui.plist");
  // The array is red, green, blue, alpha, so 0.25 is the alpha.
  EXPECT_EQ(ui->color, (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(ui->blend, BlendMode::Additive);
  ASSERT_TRUE(ui->texture);
  EXPECT_EQ(ui->texture->width(), 64);
  EXPECT_EQ(materials.load("materials/ui"), ui);

  EXPECT_EQ(materials.load("bad"), nullptr);
  EXPECT_EQ(materials.load("absent"), nullptr);
  // The second request for the absent material must return null again without adding a log line.
  EXPECT_EQ(materials.load("absent"), nullptr);
  EXPECT_EQ(scene.tw.logs().count("material absent"), 1);
  auto odd = materials.load("odd");
  ASSERT_TRUE(odd) << "bad fields fall back to defaults";
  // A string where an array belongs leaves the default colour, and an unknown blend name leaves
  // Alpha. Neither makes the whole material fail, unlike the malformed JSON of bad.
  EXPECT_EQ(odd->color, Color{});
  EXPECT_EQ(odd->blend, BlendMode::Alpha);
  EXPECT_TRUE(scene.tw.logs().contains("sideways"));
}

TEST(Meshes, CopiesOfAnObjectShareMeshAndMaterialUntilOneTakesItsOwn) {
  RenderScene scene;
  Object* original = scene.quad("q", {0, 0, 0}, {100, 100}, scene.solid(kRed));
  Object* copy = scene.world().clone(original);
  ASSERT_TRUE(copy);
  auto* mf = original->getComponent<MeshFilter>();
  auto* cf = copy->getComponent<MeshFilter>();
  EXPECT_EQ(cf->sharedMesh(), mf->sharedMesh());
  EXPECT_EQ(copy->getComponent<MeshRenderer>()->sharedMaterial(), original->getComponent<MeshRenderer>()->sharedMaterial());

  // Gives the copy a mesh of its own, so the edits below cannot reach the original through the
  // shared one.
  Mesh* own = cf->ownMesh();
  EXPECT_NE(own, mf->sharedMesh());
  // Vertex 2 is the top-right corner, moved from (50, 50) to (300, 300). The mesh then spans -50
  // to 300 on both axes, hence the size of 350 expected below.
  own->vertices[2] = {300, 300, 0};
  own->recalculateBounds();
  Vec3 c, s;
  ASSERT_TRUE(original->getComponent<MeshRenderer>()->localBounds(c, s));
  EXPECT_EQ(s, (Vec3{100, 100, 0}));
  ASSERT_TRUE(copy->getComponent<MeshRenderer>()->localBounds(c, s));
  EXPECT_EQ(s, (Vec3{350, 350, 0}));
}

TEST(Meshes, BadTriangleIndexIsSkippedAndLogged) {
  RenderScene scene;
  Object* q = scene.quad("q", {0, 0, 0}, {100, 100}, scene.solid(kRed));
  Mesh* m = q->getComponent<MeshFilter>()->ownMesh();
  // The quad has four vertices, so 9 is out of range. Only the triangle that names it may be
  // dropped: (0, 1, 2), the upper-left half, must still draw.
  m->triangles = {0, 1, 2, 0, 2, 9};
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-25, 25}), kRed));   // in triangle (0, 1, 2)
  EXPECT_TRUE(near(scene.atWorld({25, -25}), kBlack)); // the skipped one
  EXPECT_TRUE(scene.tw.logs().contains("triangle index"));
}

}  // namespace
