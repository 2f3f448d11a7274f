// Textures, materials and meshes as resources: loading, caching, sharing and bad input.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/render/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Created before its children, as a game object is: notes whether their materials are loaded by then.
struct MaterialProbe : Component {
  bool childMaterialLoaded = false;
  void OnCreated() override {
    for (Object* c : object().children())
      if (auto* r = c->getComponent<MeshRenderer>()) childMaterialLoaded = r->sharedMaterial() != nullptr;
  }
};

}  // namespace

ENGINE_COMPONENT_NAMED(MaterialProbe, engine::Component, "MaterialProbe") {}

namespace {

TEST(Materials, AreLoadedWhenTheSceneFileIsBuiltBeforeAnyComponentIsCreated) {
  RenderScene scene;
  scene.dir.write("materials/ui.json", R"({"color": [1, 0, 0, 1]})");
  scene.tw.load(R"({"objects": [{"name": "game", "components": [{"type": "MaterialProbe"}],
    "children": [{"name": "piece", "components": [{"type": "MeshRenderer", "material": "ui"}]}]}]})");
  auto* probe = scene.world().find("game")->getComponent<MaterialProbe>();
  ASSERT_TRUE(probe);
  EXPECT_TRUE(probe->childMaterialLoaded);
}

TEST(Textures, CachedWhileHeldAndReleasedAfter) {
  RenderScene scene;
  writePng(scene.dir.path() / "textures/a.png", 4, 2, [](int, int) { return kRed; });
  Textures& textures = scene.world().service<Textures>();
  auto a = textures.load("textures/a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 4);
  EXPECT_EQ(a->height(), 2);
  EXPECT_EQ(textures.load("textures/a"), a) << "the name without .png finds the same picture";
  EXPECT_EQ(textures.liveCount(), 1);
  a.reset();
  EXPECT_EQ(textures.liveCount(), 0);
}

TEST(Textures, PngBytesMakeATextureThatDraws) {
  RenderScene scene;
  auto t = scene.world().service<Textures>().fromPngBytes(pngBytes(8, 8, [](int, int) { return kGreen; }), "icon-1");
  ASSERT_TRUE(t);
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
  EXPECT_TRUE(ghost->textureMissing());
  scene.quad("a", {0, 0, 0}, {100, 100}, ghost);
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
  scene.dir.write("textures/broken.png", "this is not a picture");
  Object* s = scene.world().createObject("sprite");
  auto* sprite = s->addComponent<SpriteRenderer>();
  sprite->setPicture("textures/broken.png");
  scene.tw.step(2);
  EXPECT_EQ(sprite->texture(), nullptr);
  EXPECT_TRUE(near(scene.atWorld({0, 0}), kBlack));
  EXPECT_EQ(scene.tw.logs().count("textures/broken.png"), 1) << scene.tw.logs().all();
  Vec3 c, sz;
  EXPECT_FALSE(sprite->localBounds(c, sz));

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
  EXPECT_EQ(ui->color, (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_EQ(ui->blend, BlendMode::Additive);
  ASSERT_TRUE(ui->texture);
  EXPECT_EQ(ui->texture->width(), 64);
  EXPECT_EQ(materials.load("materials/ui"), ui);

  EXPECT_EQ(materials.load("bad"), nullptr);
  EXPECT_EQ(materials.load("absent"), nullptr);
  EXPECT_EQ(materials.load("absent"), nullptr);
  EXPECT_EQ(scene.tw.logs().count("material absent"), 1);
  auto odd = materials.load("odd");
  ASSERT_TRUE(odd) << "bad fields fall back to defaults";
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

  Mesh* own = cf->ownMesh();
  EXPECT_NE(own, mf->sharedMesh());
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
  m->triangles = {0, 1, 2, 0, 2, 9};
  scene.frame();
  EXPECT_TRUE(near(scene.atWorld({-25, 25}), kRed));   // in triangle (0, 1, 2)
  EXPECT_TRUE(near(scene.atWorld({25, -25}), kBlack)); // the skipped one
  EXPECT_TRUE(scene.tw.logs().contains("triangle index"));
}

}  // namespace
