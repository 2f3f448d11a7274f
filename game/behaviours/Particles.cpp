/*
 * Runs small visual effects: drifting sprites, smoke, scattered pieces, a restless swarm, timed
 * rain and a repeating jet. Some objects are moved by engine animations that call back a method by
 * name when they finish; others get their position worked out on each frame. The callback names
 * are strings and have to agree with the calls registered at the end. Smoke is shared by two
 * components: the emitter clones a sample and copies its settings into the clone's own component,
 * which then moves, fades and deletes the cloud.
 */
#include "game/behaviours/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

using engine::Vec3;

// ---- ObjectParticle -------------------------------------------------------------------

void ObjectParticle::OnFirstFrame() {
  random = std::make_unique<Randomizer>(nFrom, nTo + 1);
  if (startOnAwake) started = true;
}

void ObjectParticle::OnFrame() {
  if (!started) return;
  const float now = static_cast<float>(world().time());
  auto& rnd = world().random();
  // A negative time means nothing is scheduled yet, so the first particle also waits for a random
  // delay.
  if (nextGenerateTime < 0) nextGenerateTime = now + rnd.range(delayMin, delayMax);
  if (now >= nextGenerateTime) {
    // The next time is counted from now, not from the time that was due, so a long frame yields
    // one particle and no burst to catch up.
    nextGenerateTime = now + rnd.range(delayMin, delayMax);
    generate();
  }
}

void ObjectParticle::generate() {
  if (!random) random = std::make_unique<Randomizer>(nFrom, nTo + 1);  // started before its first frame
  auto& rnd = world().random();
  // The number picks one of several pictures: sprName "star" and 3 give the sprite star3 from
  // star3.png.
  const std::string name = sprName + std::to_string(random->GetRandom());
  engine::Object* p = ResourceManager::createSprite(world(), material.name, name + ".png", name);
  if (!p) {
    // generate runs again and again, so the flag keeps a missing picture from filling the log.
    if (!warned_)
      engine::log::warning("ObjectParticle: " + object().name() + " cannot make the particle " + name + ".png");
    warned_ = true;
    return;
  }
  // size is the reach to each side, not the full width: a size.x of 10 spreads the start over 20
  // units.
  const Vec3 start = object().position() + Vec3{rnd.range(-size.x, size.x), rnd.range(-size.y, size.y), 0};
  p->setPosition(start);
  const float t = rnd.range(timeMin, timeMax);
  // Speeds are in units per second, and the end point is speed times duration. A speed of (20, 0)
  // for 3 seconds ends 60 units to the right, and the linear ease keeps the speed constant on the
  // way.
  const Vec3 v{rnd.range(speedMin.x, speedMax.x), rnd.range(speedMin.y, speedMax.y), 0};
  engine::AnimArgs args;
  args.time = t;
  args.ease = engine::EaseType::linear;
  args.onComplete = "deleteParticle";
  args.onCompleteArg = engine::CallArg(p);
  // The emitter receives the callback and gets the particle as the argument, since the particle
  // itself has no component that could delete it.
  args.onCompleteTarget = &object();
  engine::anim::moveTo(p, start + v * t, args);
}

void ObjectParticle::deleteParticle(engine::Object* particle) {
  if (particle) world().destroy(particle);
}

namespace {

constexpr float kDeg = 3.14159265f / 180;

// Clouds are hung under the topmost ancestor so that they do not follow the emitter's own
// movement. An emitter without a parent is its own topmost object, and its clouds do move with it.
engine::Object* topmost(engine::Object* o) {
  while (o->parent()) o = o->parent();
  return o;
}

}  // namespace

// ---- ObjectSmoke ----------------------------------------------------------------------

void ObjectSmoke::OnFirstFrame() {
  pause = !playOnStart;
  if (playOnStart) startTime = static_cast<float>(world().time());
}

void ObjectSmoke::Go() {
  pause = false;
  // Restarting the clock gives the smoke its full duration again.
  startTime = static_cast<float>(world().time());
}

void ObjectSmoke::OnFrame() {
  if (frozen || pause) return;
  const float now = static_cast<float>(world().time());
  // At most one cloud is made per frame, however short generateTime is.
  if (now - lastTime >= generateTime) {
    lastTime = now;
    makeCloud(0);
  }
  // A duration of zero or less means the smoke runs until a message pauses it.
  if (duration > 0 && now - startTime >= duration) pause = true;
}

void ObjectSmoke::startClouds() {
  lastTime = static_cast<float>(world().time());
  // Makes ten clouds with ages from 0 to 9 seconds, so the smoke looks as if it had been rising
  // for a while. Clouds older than cloudLifeTime are deleted at their first frame update.
  for (int a = 0; a < 10; ++a) makeCloud(static_cast<float>(a));
}

void ObjectSmoke::CatchMessage(const std::string& message) {
  ObjBase::CatchMessage(message);
  if (message.empty()) return;
  // The start message counts only while paused; otherwise it falls through to the other tests. One
  // text used for both start and pause therefore switches between the two.
  if (message == messageToStart && pause) {
    Go();
  } else if (message == messageToPause) {
    pause = true;
  } else if (message == stateSwitchMessage) {
    // Leaving the pause restarts the duration; otherwise the time spent paused would count towards
    // it.
    if (pause) startTime = static_cast<float>(world().time());
    pause = !pause;
  }
}

void ObjectSmoke::makeCloud(float age) {
  if (!sample) {
    if (!warned_) engine::log::warning("ObjectSmoke: " + object().name() + " has no sample; no clouds");
    warned_ = true;
    return;
  }
  engine::Object* cloud = world().clone(sample.get());
  if (!cloud) return;
  // The sample may be kept hidden in the scene, so its clone is switched on here.
  cloud->setActive(true);
  cloud->setPosition(object().position());
  cloud->setRotation(object().rotation());
  // Position and parent have to be settled before the component is added, because it records its
  // local position once and works out its whole path from there.
  cloud->setParent(topmost(&object()), true);
  auto* s = cloud->addComponent<ObjectSmokeSample>();  // takes its local position as its start
  auto& rnd = world().random();
  s->windDirection = windDirection;
  s->windForce = windForce;
  s->sampleAlfaFrom = sampleAlfaFrom;
  s->sampleScaleFrom = sampleScaleFrom;
  s->useGravitation = useGravitation;
  s->scaleSpeed = scaleSpeed;
  s->rotationTime = rotationTime;
  s->sampleScale = sampleScale * rnd.range(0.9f, 1.0f);
  s->lifeTime = cloudLifeTime;
  // A rotationDir of 0 lets each cloud turn left or right at random.
  s->rotationDir = rotationDir != 0 ? static_cast<float>(rotationDir) : (rnd.rangeInt(0, 2) == 0 ? -1.0f : 1.0f);
  // This has to come after the settings above, because it places the cloud at once from the wind,
  // gravity and scale values.
  s->setTime(age);
}

// ---- ObjectSmokeSample ----------------------------------------------------------------

void ObjectSmokeSample::OnCreated() {
  startPos = object().localPosition();
  startTime = static_cast<float>(world().time());
  dA = world().random().range(-0.1f, 0.1f);
}

void ObjectSmokeSample::OnFirstFrame() {
  alpha = sampleAlfaFrom;
  SetAlpha(alpha);
  // rotationTime is the number of seconds for a full turn: 6 with direction -1 gives -60 degrees
  // per second. Without a time, the cloud turns at a fixed 60 degrees per second whatever the
  // direction setting.
  rotSpeed = rotationTime > 0 ? rotationDir * 360 / rotationTime : 60;
}

void ObjectSmokeSample::setTime(float time) {
  // Ageing a cloud means moving its start into the past; the path then follows from its age.
  startTime = static_cast<float>(world().time()) - time;
  place(0);
}

void ObjectSmokeSample::place(float frameTime) {
  // Freezing stops only the movement. OnFrame goes on fading the cloud and deletes it at the end
  // of its life.
  if (frozen) return;
  const float t = static_cast<float>(world().time()) - startTime;
  // dA varies the wind angle by up to a tenth, so a direction of 90 gives clouds between 81 and 99
  // degrees. A direction of 0 has no spread.
  const float th = (1 + dA) * windDirection * kDeg;
  const float g = useGravitation ? mass * 9.8f : 0;
  // Wind and gravity act as constant accelerations from rest. With a wind of 10 along x, the cloud
  // is 0.5 * 10 * 4 = 20 units away after 2 seconds. The position comes from the age alone and
  // does not depend on the frame rate.
  object().setLocalPosition(startPos + engine::Vec3{0.5f * windForce * std::cos(th) * t * t,
                                                    0.5f * (windForce * std::sin(th) - g) * t * t, 0});
  // With a positive scaleSpeed the cloud grows evenly. Otherwise it grows with the cube of its
  // age, slowly at first: 0.008 is added after 1 second and 1 after 5 seconds. The lower bound of
  // 0.1 keeps it from starting at nothing.
  const float sc = scaleSpeed > 0 ? sampleScaleFrom + scaleSpeed * t : std::max(sampleScaleFrom, 0.1f) + t * t * t / 125;
  object().setLocalScale(engine::Vec3{1, 1, 1} * (sampleScale * sc));
  object().setLocalRotation(object().localRotation() * engine::Quat::axisAngle({0, 0, 1}, rotSpeed * frameTime));
}

void ObjectSmokeSample::OnFrame() {
  const float dt = static_cast<float>(world().deltaTime());
  place(dt);
  const float t = static_cast<float>(world().time()) - startTime;
  const float L = lifeTime, r = fadeRate;
  // With a lifetime of 10 and a fadeRate of 0.2, the cloud fades in over the first 4 seconds and
  // out over the last 2. Above a fadeRate of one third the two spans overlap, and the fade-in,
  // computed last, wins. A product of zero or less leaves alpha as it was and avoids dividing by
  // zero.
  if (L * r > 0) {
    if (t > L - L * r) alpha = std::max(0.0f, alpha - dt / (L * r));
    if (t < 2 * L * r && sampleAlfaFrom < 1) alpha = sampleAlfaFrom + t * (1 - sampleAlfaFrom) / (2 * L * r);
    SetAlpha(alpha);
  }
  if (t > lifeTime) Delete();
}

// ---- ObjectSnowFallGenerator ----------------------------------------------------------

void ObjectSnowFallGenerator::OnFirstFrame() {
  // The children present at this moment become the patterns and are hidden. Copies made later are
  // children too, but do not enter this list.
  protos.clear();
  for (engine::Object* ch : object().children()) protos.emplace_back(ch);
  for (auto& h : protos) h->setActive(false);
  // Dating the last run back by one delay lets a tap at time 0 through.
  lastGenerateTime = -generationDelay;
}

void ObjectSnowFallGenerator::CatchMessage(const std::string& message) {
  TouchObject::CatchMessage(message);
  if (!messageToStart.empty() && message == messageToStart) activateOnTap();
}

void ObjectSnowFallGenerator::onTapAction() {
  const float now = static_cast<float>(world().time());
  // The delay holds back taps only; a direct call to generate is not limited by it.
  if (now - lastGenerateTime < generationDelay) return;
  generate(itemsNumber);
  lastGenerateTime = now;
}

void ObjectSnowFallGenerator::generate(int count) {
  // Patterns may have been destroyed since the first frame, so only those that still exist are
  // drawn from.
  std::vector<engine::Object*> live;
  for (auto& h : protos)
    if (h) live.push_back(h.get());
  if (live.empty()) {
    engine::log::warningOnce("ObjectSnowFallGenerator: " + object().name() + " has no piece to copy");
    return;
  }
  auto& rnd = world().random();
  for (int i = 0; i < count; ++i) {
    engine::Object* proto = live[rnd.below(static_cast<int>(live.size()))];
    // The pattern is active only while it is cloned, so that the copy starts out active. It is
    // hidden again before the check below, so a failed clone does not leave it showing.
    proto->setActive(true);
    engine::Object* copy = world().clone(proto, &object());
    proto->setActive(false);
    if (!copy) continue;
    // range is the full width here: a range.x of 100 spreads the pieces from -50 to 50 around the
    // generator.
    copy->setPosition(object().position() +
                      engine::Vec3{rnd.range(-range.x / 2, range.x / 2), rnd.range(-range.y / 2, range.y / 2), 0});
    // The random factor multiplies the pattern's own scale, so its proportions are kept.
    copy->setLocalScale(copy->localScale() * rnd.range(scaleMin, scaleMax));
    // Carried by moveVector in the generator's own coordinates.
    engine::AnimArgs args;
    args.time = rnd.range(moveTimeMin, moveTimeMax);
    args.ease = engine::EaseType::linear;
    args.local = true;
    args.onComplete = "onMoveComplete";
    args.onCompleteArg = engine::CallArg(copy);
    args.onCompleteTarget = &object();
    engine::anim::moveTo(copy, copy->localPosition() + moveVector, args);
  }
}

void ObjectSnowFallGenerator::onMoveComplete(engine::Object* piece) {
  if (piece) world().destroy(piece);
}

// ---- ObjectCloud ----------------------------------------------------------------------

engine::Vec3 ObjectCloud::target(engine::Vec3 b) {
  auto& rnd = world().random();
  // The target lies in a square around the base point. A width of 20 around x = 50 gives targets
  // from 40 to 60.
  const float w = particleOscillationWidth / 2;
  return {rnd.range(b.x - w, b.x + w), rnd.range(b.y - w, b.y + w), 0};
}

bool ObjectCloud::inRange(engine::Vec3 v) const {
  return std::fabs(v.x) <= size.x / 2 && std::fabs(v.y) <= size.y / 2;
}

void ObjectCloud::OnFirstFrame() {
  auto& rnd = world().random();
  // Base points keep half the oscillation width away from the edge, so the wandering stays inside
  // size. With a size of 100 and a width of 20, bases lie within 40 of the centre and targets
  // within 50.
  const float hx = size.x / 2 - particleOscillationWidth / 2;
  const float hy = size.y / 2 - particleOscillationWidth / 2;
  for (int i = 0; i < particlesNumber; ++i) {
    engine::Object* p = world().instantiate(particleName, &object());
    if (!p) {
      engine::log::warningOnce("ObjectCloud: " + object().name() + " cannot make the particle " + particleName);
      // All particles use the same name, so after one failure there is no point in trying the
      // rest.
      return;
    }
    const float sc = rnd.range(particleMinScale, particleMaxScale);
    p->setLocalScale({sc, sc, sc});
    const engine::Vec3 base{rnd.range(-hx, hx), rnd.range(-hy, hy), 0};
    p->setLocalPosition(base);
    // The rotation settings are degrees.
    p->setLocalRotation(p->localRotation() *
                        engine::Quat::axisAngle({0, 0, 1}, rnd.range(particleMinRotation, particleMaxRotation)));
    // The three lists belong together by index, so an entry has to be added to all of them at once
    // and none may be removed on its own.
    particles.emplace_back(p);
    particlesBase.push_back(base);
    particlesTargets.push_back(target(base));
  }
}

void ObjectCloud::Update_This() {
  const float dt = static_cast<float>(world().deltaTime());
  for (size_t i = 0; i < particles.size(); ++i) {
    engine::Object* p = particles[i].get();
    if (!p) continue;  // deleted particles do nothing
    // A clip that has run out is started again, which keeps it repeating.
    if (auto* anime = p->getComponent<engine::ClipAnimation>())
      if (!anime->isPlaying()) anime->play();
    engine::Vec3 d = particlesTargets[i] - p->localPosition();
    // Within 5 units the target counts as reached, and a new one is chosen around the base point.
    // This is also what brings particles home after a tap has sent them away.
    if (d.length() <= 5) {
      particlesTargets[i] = target(particlesBase[i]);
      d = particlesTargets[i] - p->localPosition();
    }
    const float len = d.length();
    // Dividing by the length leaves only the direction, so the speed is the width divided by the
    // time: 20 units in 2 seconds is 10 per second, or 1 unit in a frame of 0.1 seconds. Without a
    // positive time the particles stand still.
    if (len > 0 && particleOscillationTime > 0)
      p->setLocalPosition(p->localPosition() + d * (particleOscillationWidth / particleOscillationTime * dt / len));
  }
}

void ObjectCloud::onTapAction() {
  if (!(onTapForce > 0)) return;
  for (size_t i = 0; i < particlesTargets.size(); ++i) {
    const engine::Vec3 b = particlesBase[i];
    const float len = b.length();
    // Each particle is sent along the line from the centre through its base point, to the distance
    // onTapForce. A base of (3, 4) and a force of 100 give (60, 80). A base at the centre has no
    // direction and gets the centre itself.
    particlesTargets[i] = len > 0 ? b * (onTapForce / len) : engine::Vec3{};
  }
}

// ---- ObjectRain -----------------------------------------------------------------------

void ObjectRain::OnFirstFrame() {
  auto* a = object().getComponent<ObjectAnimator>();
  if (!a) a = object().addComponent<ObjectAnimator>();
  animator = engine::Handle<ObjectAnimator>(a);
  a->setSpeed(a->getSpeed() * animationSpeedRate);
  a->isLoop = false;
  a->stopPlay();
  sprs.clear();
  // Only direct children with this sprite component take part. They stay invisible until the rain
  // runs.
  for (engine::Object* ch : object().children())
    if (auto* s = ch->getComponent<SpriteTextureMap2D>()) {
      sprs.emplace_back(s);
      s->setAlpha(0);
    }
}

void ObjectRain::CatchMessage(const std::string& message) {
  TouchObject::CatchMessage(message);
  if (!messageToStart.empty() && message == messageToStart) activateOnTap();
}

void ObjectRain::Go() {
  // Calling this while it rains starts the time over.
  startTime = static_cast<float>(world().time());
  if (animator) {
    animator->isLoop = true;
    animator->stopPlay();
  }
}

void ObjectRain::Update_This() {
  // A start time of zero or less means that no rain is running.
  if (startTime <= 0) return;
  const float t = static_cast<float>(world().time()) - startTime;
  if (t <= rainTime) {
    // Doubling the sine and capping it at 1 gives short fades and a long full stretch. With
    // rainTime 12, alpha reaches 1 after 1 second, starts to fall at 5 and is 0 at 6; the negative
    // half of the wave is held at 0 until the end.
    const float a = rainTime > 0 ? std::min(1.0f, 2 * std::sin(2 * 3.14159265f * t / rainTime)) : 0;
    for (auto& s : sprs)
      if (s) s->setAlpha(std::max(0.0f, a));
    return;
  }
  // The finish message may lead to this object being destroyed, so it is checked before any member
  // is used again.
  const engine::Handle<engine::Object> self(&object());
  if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
  if (!self) return;
  startTime = -1;
  if (animator) {
    animator->isLoop = false;
    animator->stopPlay();
  }
  if (killOnFinish) Delete();
}

// ---- ObjectJet ------------------------------------------------------------------------

void ObjectJet::OnFirstFrame() {
  if (startOnAwake) StartJet();
}

void ObjectJet::StartJet() {
  startPos = object().localPosition();
  started = true;
  // The angle is in degrees from the x axis: 90 with a distMax of 200 flies 200 units straight up.
  const float a = world().random().range(angleFrom, angleTo) * kDeg;
  engine::AnimArgs args;
  args.time = time;
  args.ease = engine::EaseType::linear;
  args.local = true;
  args.onComplete = "onJetComplete";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(&object(), startPos + engine::Vec3{distMax * std::cos(a), distMax * std::sin(a), 0}, args);
  // The fade takes as long as the flight, so the object is fully transparent on arrival and its
  // jump back is not seen.
  if (fade) {
    engine::AnimArgs f;
    f.time = time;
    f.ease = engine::EaseType::linear;
    engine::anim::fadeTo(&object(), 0, f);
  }
}

void ObjectJet::onJetComplete() {
  // The position has to be restored before StartJet, which records the present position as the
  // start of the next flight.
  object().setLocalPosition(startPos);
  SetAlpha(1);
  // A stop message only clears this flag, so a flight under way is finished first and the object
  // then rests, visible, at its start.
  if (started) StartJet();
}

void ObjectJet::CatchMessage(const std::string& message) {
  ObjBase::CatchMessage(message);
  if (message.empty()) return;
  if (message == messageToStart) StartJet();
  else if (message == messageToStop) started = false;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectParticle, game::ObjBase, "ObjectParticle") {
  using D = game::ObjectParticle;
  t.setting("material", &D::material);
  t.setting("sprName", &D::sprName);
  t.setting("nFrom", &D::nFrom);
  t.setting("nTo", &D::nTo);
  t.setting("speedMin", &D::speedMin);
  t.setting("speedMax", &D::speedMax);
  t.setting("timeMin", &D::timeMin);
  t.setting("timeMax", &D::timeMax);
  t.setting("size", &D::size);
  t.setting("delayMin", &D::delayMin);
  t.setting("delayMax", &D::delayMax);
  t.setting("startOnAwake", &D::startOnAwake);
  t.setting("nextGenerateTime", &D::nextGenerateTime);
  t.setting("started", &D::started);
  t.call("StartParticles", &D::StartParticles);
  t.call("StopParticles", &D::StopParticles);
  // The animation made in generate calls this method by its name, so the text here and there must
  // stay the same.
  t.call("deleteParticle", &D::deleteParticle);
}

ENGINE_COMPONENT_NAMED(game::ObjectSmoke, game::ObjBase, "ObjectSmoke") {
  using D = game::ObjectSmoke;
  t.setting("messageToStart", &D::messageToStart);
  t.setting("messageToPause", &D::messageToPause);
  t.setting("stateSwitchMessage", &D::stateSwitchMessage);
  t.setting("sample", &D::sample);
  t.setting("sampleAlfaFrom", &D::sampleAlfaFrom);
  t.setting("sampleScaleFrom", &D::sampleScaleFrom);
  t.setting("sampleScale", &D::sampleScale);
  t.setting("scaleSpeed", &D::scaleSpeed);
  t.setting("windDirection", &D::windDirection);
  t.setting("windForce", &D::windForce);
  t.setting("generateTime", &D::generateTime);
  t.setting("useGravitation", &D::useGravitation);
  t.setting("playOnStart", &D::playOnStart);
  t.setting("cloudLifeTime", &D::cloudLifeTime);
  t.setting("rotationTime", &D::rotationTime);
  t.setting("rotationDir", &D::rotationDir);
  t.setting("duration", &D::duration);
  t.call("Go", &D::Go);
  t.call("startClouds", &D::startClouds);
}

ENGINE_COMPONENT_NAMED(game::ObjectSmokeSample, game::ObjBase, "ObjectSmokeSample") {
  using D = game::ObjectSmokeSample;
  t.setting("windDirection", &D::windDirection);
  t.setting("windForce", &D::windForce);
  t.setting("sampleScale", &D::sampleScale);
  t.setting("sampleScaleFrom", &D::sampleScaleFrom);
  t.setting("sampleAlfaFrom", &D::sampleAlfaFrom);
  t.setting("useGravitation", &D::useGravitation);
  t.setting("lifeTime", &D::lifeTime);
  t.setting("rotationTime", &D::rotationTime);
  t.setting("scaleSpeed", &D::scaleSpeed);
  t.setting("rotationDir", &D::rotationDir);
  t.setting("mass", &D::mass);
  t.setting("fadeRate", &D::fadeRate);
  t.call("setTime", &D::setTime);
}

ENGINE_COMPONENT_NAMED(game::ObjectSnowFallGenerator, game::TouchObject, "ObjectSnowFallGenerator") {
  using D = game::ObjectSnowFallGenerator;
  t.setting("messageToStart", &D::messageToStart);
  t.count("itemsNumber", &D::itemsNumber, engine::kMostCopies);
  t.setting("range", &D::range);
  t.setting("scaleMin", &D::scaleMin);
  t.setting("scaleMax", &D::scaleMax);
  t.setting("moveVector", &D::moveVector);
  t.setting("moveTimeMin", &D::moveTimeMin);
  t.setting("moveTimeMax", &D::moveTimeMax);
  t.setting("generationDelay", &D::generationDelay);
  // The cast names the exact signature, which settles the choice if generate has several
  // overloads.
  t.call("generate", static_cast<void (D::*)(int)>(&D::generate));
  t.call("onMoveComplete", &D::onMoveComplete);
}

ENGINE_COMPONENT_NAMED(game::ObjectCloud, game::TouchObject, "ObjectCloud") {
  using D = game::ObjectCloud;
  t.setting("size", &D::size);
  t.setting("particleMinScale", &D::particleMinScale);
  t.setting("particleMaxScale", &D::particleMaxScale);
  t.setting("particleMinRotation", &D::particleMinRotation);
  t.setting("particleMaxRotation", &D::particleMaxRotation);
  t.setting("particleOscillationWidth", &D::particleOscillationWidth);
  t.setting("particleOscillationTime", &D::particleOscillationTime);
  t.setting("particleName", &D::particleName);
  t.count("particlesNumber", &D::particlesNumber, engine::kMostCopies);
  t.setting("onTapForce", &D::onTapForce);
}

ENGINE_COMPONENT_NAMED(game::ObjectRain, game::TouchObject, "ObjectRain") {
  using D = game::ObjectRain;
  t.setting("rainTime", &D::rainTime);
  t.setting("animationSpeedRate", &D::animationSpeedRate);
  t.setting("messageToStart", &D::messageToStart);
  t.setting("onFinishMessage", &D::onFinishMessage);
  t.setting("killOnFinish", &D::killOnFinish);
  t.call("Go", &D::Go);
}

ENGINE_COMPONENT_NAMED(game::ObjectJet, game::ObjBase, "ObjectJet") {
  using D = game::ObjectJet;
  t.setting("messageToStart", &D::messageToStart);
  t.setting("messageToStop", &D::messageToStop);
  t.setting("angleFrom", &D::angleFrom);
  t.setting("angleTo", &D::angleTo);
  t.setting("distMax", &D::distMax);
  t.setting("time", &D::time);
  t.setting("fade", &D::fade);
  t.setting("startOnAwake", &D::startOnAwake);
  t.call("StartJet", &D::StartJet);
  // StartJet passes this name to its animation; without the call back the jet would fly once and
  // not repeat.
  t.call("onJetComplete", &D::onJetComplete);
}
