#pragma once
// Explosions: the base ObjectExplosion holds the triggers (tap, collision,
// trigger zone, broadcast message, Explode from code), the delay between two
// explosions, the sounds and the completion (which waits for the object's own
// sound to end). ObjectExplosionChilds throws the object's own children,
// ObjectExplosionNew a topped-up set it can gather back, ObjectExplosionSprite
// newly made atlas pictures; every piece flies as an ObjectFallSimple.
// ExplosionPiece is a physics piece placed in a scene.
// SpinType also drives how the falling pieces turn.
#include <string>
#include <vector>

#include "engine/core/Handle.h"

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
struct Contact;
class Collider;
}

namespace game {

class ObjectExplosion : public TouchObject {
 public:
  enum class SpinType { NONE = 0, ROTATE = 1, FOLLOW = 2 };

  // Settings.
  std::string startMessage;       // broadcast message that explodes the object
  std::string onExplodeMessage;   // sent up when the explosion is complete
  bool explodeOnTap = true;
  bool explodeOnCollide = true;   // a contact or zone entry acts as a tap
  float pieceSpeed = 500;         // top launch speed of a piece
  float pieceLifeTime = 3;        // mean flight time of a piece
  float delay = 2;                // least time between two explosions
  bool killOnExplode = true;
  bool collidablePieces = false;
  std::string crashSpriteName;    // picture left where the object exploded
  SpinType spin = SpinType::ROTATE;
  engine::SoundRef audioExplode;  // taken from the tap sound before the first frame

  // State.
  bool isActivated = false;       // started and not complete
  bool toKill = false;            // finished, waiting to complete
  float tapTime = 0;              // time of the last explosion

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnZoneEnter(engine::Object& other) override;

  // Explodes now at the object's world position (the variant still applies the delay).
  void Explode();
  void playAudioExt(const engine::SoundRef& clip) { playAudio(clip); }

  virtual void Init() {}
  virtual void onExplodeComplete();
  virtual void generatePieces(engine::Vec3 /*srcPos*/) {}
  virtual void explode(engine::Vec3 /*pos*/) {}

 protected:
  // Runs the set-up once, whether from the first frame or from an early Explode.
  void ensureSetUp();
  float now() const;
  // The crash picture, when one is named.
  void makeCrashSprite();
  // Launch speed of a piece along a unit direction, and its spin speed.
  engine::Vec3 launchVelocity(engine::Vec3 dir);
  float spinSpeed();

 private:
  bool setUp_ = false;
};

// Throws newly made atlas pictures.
class ObjectExplosionSprite : public ObjectExplosion {
 public:
  std::string pieceName;       // picture name stem
  int pieceNFrom = 1;
  int pieceNTo = 2;            // picture numbers from pieceNFrom up to below pieceNTo
  int pieceNumber = 20;
  float pieceScale = 1;
  bool piecesMixed = true;
  engine::Vec3 epicenter;      // offset of the pieces' start
  bool startFromCenter = false;

  void generatePieces(engine::Vec3 srcPos) override;
  void explode(engine::Vec3 pos) override;
};

// Throws the object's own children; complete when every one has finished.
class ObjectExplosionChilds : public ObjectExplosion {
 public:
  std::vector<engine::Handle<engine::Object>> pieces;  // listed at the first explosion
  int pieceKilledCount = 0;

  void generatePieces(engine::Vec3 srcPos) override;
  void explode(engine::Vec3 pos) override;
  void Update_This() override;
  void onPieceFinished(engine::Object* piece);

 private:
  bool listed_ = false;
  int launched_ = 0;  // pieces thrown by the last explosion
  std::vector<engine::Handle<engine::Object>> flying_;  // thrown and not reported yet
};

// Throws a set of children that it tops up to pieceCount (new atlas sprites
// drawn from pieceNames, else copies of its children) and, without
// destroyOnExplode, gathers them back once every one has finished.
class ObjectExplosionNew : public ObjectExplosion {
 public:
  std::vector<std::string> pieceNames;
  int pieceCount = -1;        // the number of pieces to reach; -1: the children only
  bool hideOnAwake = false;
  bool destroyOnExplode = true;

  // State.
  engine::Handle<engine::Collider> collider;
  std::vector<engine::Handle<engine::Object>> childs;
  bool activated = false;
  int completeCount = 0;

  void Init() override;
  void generatePieces(engine::Vec3 srcPos) override;
  void explode(engine::Vec3 pos) override;
  void onPieceFinished(engine::Object* piece);

 private:
  void collectPieces();
  void restore();
  int launched_ = 0;
};

// A physics piece placed in a scene: moves in the x-y plane under gravity and
// goes once outside x -400..400 or y -600..600, or after lifeTime.
class ExplosionPiece : public ObjBase {
 public:
  float lifeTime = 10000000;
  float dTime = 0;  // time lived

  void OnFirstFrame() override;
  void OnFrame() override;
  void setLifeTime(float time) { lifeTime = time; }
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ObjectExplosion::SpinType, {"NONE", game::ObjectExplosion::SpinType::NONE},
                  {"ROTATE", game::ObjectExplosion::SpinType::ROTATE},
                  {"FOLLOW", game::ObjectExplosion::SpinType::FOLLOW})
