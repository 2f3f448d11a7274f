#pragma once
// Particles and weather: ObjectParticle emits atlas-picture particles that fly
// off in straight lines while it is started; ObjectSmoke releases clouds (each
// an ObjectSmokeSample) that drift, grow, turn and fade; ObjectSnowFallGenerator
// drops copies of its hidden children on a tap; ObjectCloud keeps particles
// milling inside a box; ObjectRain shows its child sprites for a while;
// ObjectJet shoots its object out and back again and again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class SpriteTextureMap2D;

class ObjectParticle : public ObjBase {
 public:
  // Settings.
  engine::MaterialRef material;      // atlas material of the particles
  std::string sprName;               // picture name stem
  int nFrom = 1;
  int nTo = 3;                       // both included
  engine::Vec2 speedMin{50, 50};
  engine::Vec2 speedMax{100, 100};   // per-axis velocity range
  float timeMin = 1;
  float timeMax = 2;                 // flight time range
  engine::Vec2 size{100, 100};       // half size of the emission area
  float delayMin = 0.5f;
  float delayMax = 1;                // time between two particles
  bool startOnAwake = false;

  // State.
  std::unique_ptr<Randomizer> random;
  float nextGenerateTime = -1;
  bool started = false;

  void OnFirstFrame() override;
  void OnFrame() override;

  void StartParticles() { started = true; }
  void StopParticles() { started = false; }
  // The completion of a particle's flight.
  void deleteParticle(engine::Object* particle);

 private:
  void generate();
  bool warned_ = false;
};

class ObjectSmoke : public ObjBase {
 public:
  std::string messageToStart;
  std::string messageToPause;
  std::string stateSwitchMessage;
  engine::ObjectRef sample;       // template of one cloud
  float sampleAlfaFrom = 1;
  float sampleScaleFrom = 0.5f;
  float sampleScale = 1;
  float scaleSpeed = 0.1f;
  float windDirection = 90;       // degrees, 0 right, 90 up
  float windForce = 50;
  float generateTime = 0.5f;
  bool useGravitation = false;
  bool playOnStart = true;
  float cloudLifeTime = 5;
  float rotationTime = -1;
  int rotationDir = 0;            // 0: a random sign per cloud
  float duration = -1;            // pause by itself after this time; <= 0 never

  float startTime = -1;
  float lastTime = 0;
  bool pause = true;

  void OnFirstFrame() override;
  void OnFrame() override;
  void CatchMessage(const std::string& message) override;
  void Go();
  void startClouds();

 private:
  void makeCloud(float age);
  bool warned_ = false;
};

class ObjectSmokeSample : public ObjBase {
 public:
  float windDirection = 90;
  float windForce = 50;
  float sampleScale = 1;
  float sampleScaleFrom = 0.5f;
  float sampleAlfaFrom = 1;
  bool useGravitation = false;
  float lifeTime = 10;
  float rotationTime = -1;
  float scaleSpeed = -1;
  float rotationDir = 1;
  float startTime = 0;
  float dA = 0;
  float mass = 0.01f;
  float fadeRate = 0.3f;
  float rotSpeed = 60;
  engine::Vec3 startPos;
  float alpha = 1;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // Makes the cloud `time` seconds old and places it.
  void setTime(float time);
  void place(float frameTime);
};

class ObjectSnowFallGenerator : public TouchObject {
 public:
  std::string messageToStart;
  int itemsNumber = 5;
  engine::Vec2 range;             // width and height of the drop area
  float scaleMin = 0.75f;
  float scaleMax = 1.25f;
  engine::Vec3 moveVector;        // how far each piece is carried
  float moveTimeMin = 0.75f;
  float moveTimeMax = 1.25f;
  float generationDelay = 1;
  std::vector<engine::Handle<engine::Object>> protos;
  float lastGenerateTime = 0;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void generate() { generate(itemsNumber); }
  void generate(int count);
  void onMoveComplete(engine::Object* piece);
};

class ObjectCloud : public TouchObject {
 public:
  engine::Vec2 size{1, 1};
  float particleMinScale = 1;
  float particleMaxScale = 1;
  float particleMinRotation = 0;  // degrees
  float particleMaxRotation = 0;
  float particleOscillationWidth = 0;
  float particleOscillationTime = 1;
  std::string particleName;       // resource template of a particle
  int particlesNumber = 10;
  float onTapForce = 0;
  std::vector<engine::Handle<engine::Object>> particles;
  std::vector<engine::Vec3> particlesTargets;
  std::vector<engine::Vec3> particlesBase;

  void OnFirstFrame() override;
  void onTapAction() override;
  void Update_This() override;
  bool inRange(engine::Vec3 v) const;

 private:
  engine::Vec3 target(engine::Vec3 base);
};

class ObjectAnimator;

class ObjectRain : public TouchObject {
 public:
  float rainTime = 4;
  float animationSpeedRate = 1;
  std::string messageToStart;
  std::string onFinishMessage;
  bool killOnFinish = true;
  engine::Handle<ObjectAnimator> animator;
  std::vector<engine::Handle<SpriteTextureMap2D>> sprs;
  float startTime = -1;
  bool killThis = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { Go(); }
  void Update_This() override;
  void Go();
};

class ObjectJet : public ObjBase {
 public:
  std::string messageToStart;
  std::string messageToStop;
  float angleFrom = -45;
  float angleTo = 45;             // degrees, 0 right, 90 up
  float distMax = 200;
  float time = 0.5f;
  bool fade = false;
  bool startOnAwake = true;
  engine::Vec3 startPos;
  bool started = false;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void StartJet();
  void onJetComplete();
};

}  // namespace game
