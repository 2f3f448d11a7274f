/*
 * Plays one round per word, in a cycle driven by slides and drags. PrepareRound builds the row off
 * to the left, shuffles its patches through getIndexes and mixItems and slides it in; the slide's
 * end calls StartRound, which makes the patches draggable. Update_This swaps places during a drag,
 * and once the patch is back home checkFinish compares the text. Then solved slides the row out,
 * which leads to PrepareRound again, or wins after the last word. The order of items is the order
 * of the slots from left to right, and the text check relies on it.
 */
#include "game/games/tap_throw/GameWordAssemble.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Material.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/FONT.h"
#include "game/games/common/Lookups.h"
#include "game/games/tap_throw/WordMixer.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
// One UTF-16 unit of the basic plane as UTF-8.
std::string utf8(char16_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes, the upper five bits in the first and the lower six in the second: U+042F becomes
    // 0xD0 0xAF.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}
std::string utf8(const std::u16string& w) {
  std::string s;
  for (char16_t c : w) s += utf8(c);
  return s;
}
bool isSpace(char16_t c) { return FONT::isSpace(c); }
void setCollider(Object* o, bool on) {
  if (auto* c = o ? o->getComponent<engine::Collider>() : nullptr) c->setEnabled(on);
}
}  // namespace

void GameWordAssemble::Init() {
  Object* word = findWithNameDeep(wordsContainer);
  objectWord = word;
  if (word) {
    // Saved before the row is moved away, since each slide is measured from this place.
    wordBasePos = word->localPosition();
    word->setLocalPosition(wordBasePos + Vec3{-kSlide, 0, 0});
  }
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(words.size()), 0);
  // The handles stay empty until StartRound; their number is what a full mix has to match. A
  // negative mixCount is raised to 0 first, as the cast would turn it into a huge size.
  items.assign(static_cast<size_t>(std::max(0, mixCount)), {});
  if (!word || words.empty() || !patchProto || mixCount <= 0) {
    engine::log::warningOnce(object().name() + ": the word game needs its \"" + wordsContainer +
                             "\" row, a patch template and some words; it does nothing");
    inert_ = true;
  }
}

void GameWordAssemble::StartGame() {
  Game::StartGame();
  if (!inert_) PrepareRound();
}

void GameWordAssemble::clearObjectWord() {
  Object* word = objectWord.get();
  if (!word) return;
  // Works on a copy of the child list, so that a delete which changes the list can't upset the
  // loop.
  for (Object* child : std::vector<Object*>(word->children().begin(), word->children().end())) ObjBase::Delete(child);
}

Object* GameWordAssemble::getFontChar(char16_t c) {
  std::string atlas = FONT::BASE;
  std::string mat = fontMaterial.empty() ? std::string(FONT::BASE) : fontMaterial.name;
  // The atlas takes the name of the texture file without folder and extension: "fonts/abc.png"
  // gives "abc". Without a material or a texture name it stays FONT::BASE.
  if (auto m = ResourceManager::getMaterial(world(), mat); m && !m->textureName.empty())
    atlas = std::filesystem::path(m->textureName).stem().string();
  return FONT::getText(world(), fontSize, mat, atlas, FONT::Align::CENTER, FONT::VAlign::MIDDLE, FONT::SIZE_BASE,
                       utf8(c));
}

int GameWordAssemble::getRandomIndex(const std::u16string& word, const std::vector<int>& hasIndexes, int count) {
  // For an empty word this is 0, so the loop never runs and the result is -1.
  const int n = static_cast<int>(word.size());
  auto& random = world().random();
  // The relaxed phase starts at 50 n draws; a word that has no free letter
  // left even then gives up after 100 n.
  while (count < 100 * n) {
    const int index = random.below(n);
    ++count;
    // A space uses up a draw too, so the loop ends even for a word of nothing but spaces.
    if (isSpace(word[static_cast<size_t>(index)])) continue;
    bool rejected = false;
    for (int p : hasIndexes) {
      if (p < 0) continue;
      // At first a letter must be neither next to a chosen one nor equal to it. In a word of 7
      // with 1 and 4 taken only 6 is left, and only if its letter differs from both. Later any
      // index not yet taken will do.
      if (count < 50 * n) rejected |= std::abs(index - p) < 2 || word[static_cast<size_t>(p)] == word[static_cast<size_t>(index)];
      else rejected |= index == p;
    }
    if (!rejected) return index;
  }
  return -1;
}

std::vector<int> GameWordAssemble::getIndexes(const std::u16string& word) {
  // The word must be longer than twice the mix: with mixCount 3, six characters are refused and
  // seven pass. Spaces count towards the length here.
  if (2 * mixCount >= static_cast<int>(word.size())) {
    engine::log::error("WORD TOO SHORT!");
    return {};
  }
  std::vector<int> out(static_cast<size_t>(mixCount), -1);
  // The list is handed over while it is being filled; slots still at -1 are skipped by
  // getRandomIndex. One failure drops the whole list, so a word is never mixed in part.
  for (int& slot : out) {
    slot = getRandomIndex(word, out, 0);
    if (slot < 0) {
      engine::log::error("WORD TOO SHORT!");
      return {};
    }
    engine::log::info(std::to_string(slot));
  }
  return out;
}

std::string GameWordAssemble::textOf(Object* patch) {
  auto* info = patch ? patch->getComponent<ObjectInfo>() : nullptr;
  return info ? info->txt_rus : std::string();
}

std::string GameWordAssemble::getCurrText() const {
  std::string s;
  // Goes through the slots in order, so the result is what the patches read from left to right.
  for (const auto& h : items)
    if (h) s += textOf(&h->object());
  return s;
}

void GameWordAssemble::PrepareRound() {
  if (HasEnded() || countRound >= static_cast<int>(words.size())) return;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(countRound + 1));
  clearObjectWord();
  Object* container = objectWord.get();
  container->setLocalPosition(wordBasePos + Vec3{-kSlide, 0, 0});
  requiredText.clear();
  const std::u16string word = FONT::toUtf16(words[static_cast<size_t>(countRound)]);
  const int n = static_cast<int>(word.size());
  // Empty for a word that can't be mixed: the row is then built without patches, and StartRound
  // passes it as solved.
  const std::vector<int> mixed = getIndexes(word);
  std::vector<Object*> list;
  for (int i = 0; i < n; ++i) {
    const char16_t c = word[static_cast<size_t>(i)];
    if (isSpace(c)) continue;
    Object* glyph = getFontChar(c);
    glyph->setParent(container, false);
    // Centres the row on the container: five characters at a distance of 50 sit at -100, -50, 0,
    // 50 and 100. A space draws nothing but keeps its gap, because i still counts it.
    const Vec3 at{(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * static_cast<float>(fontDist), 0, -1};
    glyph->setLocalPosition(at);
    if (std::find(mixed.begin(), mixed.end(), i) == mixed.end()) continue;
    Object* patch = world().clone(patchProto.get(), container);
    patch->setActive(true);
    patch->setLocalPosition(at);
    // The letter becomes a child of its patch, so that dragging the patch takes it along.
    glyph->setParent(patch, false);
    glyph->setLocalPosition({0, 0, -0.5f});
    patch->addComponent<ObjectInfo>()->txt_rus = utf8(c);
    // Filled in word order before the shuffle, so this is the text the patches must read in the
    // end.
    requiredText += utf8(c);
    list.push_back(patch);
  }
  auto reading = [](const std::vector<Object*>& l) {
    std::string s;
    for (Object* o : l) s += textOf(o);
    return s;
  };
  engine::log::info("before mix -> " + reading(list) + " vs " + requiredText);
  const std::vector<Object*> result = mixItems(list);
  engine::log::info("after mix -> " + reading(result) + " vs " + requiredText);
  mixed_.assign(result.begin(), result.end());
  slide(0, "StartRound");
}

std::vector<Object*> GameWordAssemble::mixItems(const std::vector<Object*>& list) {
  std::u16string letters;
  for (Object* o : list) letters += FONT::toUtf16(textOf(o));
  const std::u16string mixed = WordMixer::Mix(letters);
  engine::log::info("mixedStr = " + utf8(mixed));
  std::vector<Vec3> places;
  // All places are noted before any patch moves; otherwise a later patch could be sent to a place
  // that has already changed.
  for (Object* o : list) places.push_back(o->position());
  std::vector<Object*> out;
  std::vector<bool> taken(list.size(), false);
  for (size_t k = 0; k < mixed.size() && k < list.size(); ++k)
    for (size_t j = 0; j < list.size(); ++j) {
      // Each mixed letter takes the first unused patch that carries it, so repeated letters get a
      // patch each. For patches a, b, c and the mix "bca", b goes to the first place, c to the
      // second and a to the third. The patch's letter is lowered for the comparison, the mixed one
      // is taken as it is.
      if (taken[j] || WordMixer::toLower(FONT::toUtf16(textOf(list[j]))) != std::u16string(1, mixed[k])) continue;
      taken[j] = true;
      list[j]->setPosition(places[k]);
      out.push_back(list[j]);
      break;
    }
  return out;
}

void GameWordAssemble::slide(float dx, const char* then) {
  engine::AnimArgs a;
  a.time = kSlideTime;
  a.ease = engine::EaseType::linear;
  a.local = true;
  // The name of the method to call on this object once the row has arrived.
  a.onComplete = then;
  a.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(objectWord.get(), wordBasePos + Vec3{dx, 0, 0}, a);
}

void GameWordAssemble::StartRound() {
  if (HasEnded()) return;
  std::vector<Object*> objItems;
  for (const auto& h : mixed_)
    if (h) objItems.push_back(h.get());
  if (objItems.size() != items.size()) {
    // A word too short to mix has nothing to play: it counts as solved.
    solved();
    return;
  }
  for (size_t k = 0; k < objItems.size(); ++k) {
    // The drags are added only now, so the patches can't be dragged while the row slides in.
    auto* drag = objItems[k]->addComponent<ObjectDrag>();
    drag->backForceOn = true;
    drag->onTouchActionExternId = engine::bindWeak(this, &GameWordAssemble::onItemTouch);
    drag->onReleaseAction = engine::bindWeak(this, &GameWordAssemble::onItemRelease);
    drag->onBackAction = engine::bindWeak(this, &GameWordAssemble::onItemBack);
    items[k] = drag;
  }
  engine::log::info("items mix -> " + getCurrText() + " vs " + requiredText);
}

int GameWordAssemble::getItemIndex(int64_t id) const {
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k] && items[k]->instanceId() == id) return static_cast<int>(k);
  return -1;
}

void GameWordAssemble::enableColliders(bool on) {
  for (const auto& h : items)
    if (h) setCollider(&h->object(), on);
}

void GameWordAssemble::onItemTouch(int64_t id) {
  // One patch at a time: a touch is ignored while another patch is held or still on its way home.
  if (currItemIndex >= 0 || !IsRunning()) return;
  currItemIndex = getItemIndex(id);
  if (currItemIndex < 0) return;
  for (const auto& h : items)
    if (h && h->instanceId() != id) setCollider(&h->object(), false);
  playAudio(onTouchItemAudio);
  engine::log::info(std::to_string(currItemIndex) + " touched");
}

// Only the sound belongs here; the patch stays the current one until onItemBack.
void GameWordAssemble::onItemRelease(int64_t /*id*/) { playAudio(onPlaceItemAudio); }

void GameWordAssemble::onItemBack(int64_t id) {
  // Update_This keeps currItemIndex in step with the swaps, so the held patch still matches after
  // changing slots. Any other patch that comes home is ignored.
  if (currItemIndex < 0 || getItemIndex(id) != currItemIndex) return;
  currItemIndex = -1;
  enableColliders(true);
  // The text is tested only when the held patch has settled, not at the moment a swap makes the
  // word right.
  if (IsRunning()) checkFinish();
}

void GameWordAssemble::Update_This() {
  if (currItemIndex < 0 || !IsRunning()) return;
  ObjectDrag* dragged = items[static_cast<size_t>(currItemIndex)].get();
  if (!dragged) return;
  const float reach = 2.0f / 3.0f * static_cast<float>(fontDist);
  for (int k = 0; k < static_cast<int>(items.size()); ++k) {
    if (k == currItemIndex || !items[static_cast<size_t>(k)]) continue;
    // Compares where the held patch is now with where the other one belongs, even if that one is
    // still moving. At a fontDist of 50 they swap once they are less than about 33 apart.
    const float dx = dragged->object().localPosition().x - items[static_cast<size_t>(k)]->getBasePosition().x;
    if (std::fabs(dx) < reach) {
      switchItems(currItemIndex, k, false);
      currItemIndex = k;
      engine::log::info("switch -> " + getCurrText() + " vs " + requiredText);
    }
  }
}

void GameWordAssemble::switchItems(int a, int b, bool fast) {
  ObjectDrag* pa = items[static_cast<size_t>(a)].get();
  ObjectDrag* pb = items[static_cast<size_t>(b)].get();
  if (!pa || !pb) return;
  const Vec3 ha = pa->getBasePosition(), hb = pb->getBasePosition();
  // The two exchange their home places here and their entries in items below; both are needed to
  // keep the index equal to the slot.
  pa->setBasePosition(hb);
  pb->setBasePosition(ha);
  for (ObjectDrag* p : {pa, pb}) {
    // A patch under the finger is left alone and finds its new home on release; the other one sets
    // off at once.
    if (fast) p->object().setLocalPosition(p->getBasePosition());
    else if (!p->IsDrag()) p->goToBasePosition();
  }
  std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]);
}

void GameWordAssemble::checkFinish() {
  // Compares texts and not patches, so two patches with the same letter may stand either way
  // round.
  if (getCurrText() != requiredText) return;
  solved();
}

void GameWordAssemble::solved() {
  // Keeps the patches from being picked up while the row slides out.
  enableColliders(false);
  // Raised before NextRound, since PrepareRound takes the next word by this count.
  ++countRound;
  if (!onSuccessMessage.empty()) SendMessage(onSuccessMessage);
  if (countRound < static_cast<int>(words.size())) {
    NextRound();
    playAudio(onSuccessAudio);
  } else {
    finished = true;
    GameWin();
  }
}

void GameWordAssemble::NextRound() { slide(kSlide, "PrepareRound"); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameWordAssemble, game::Game, "GameWordAssemble") {
  using T = game::GameWordAssemble;
  t.setting("wordsContainer", &T::wordsContainer);
  t.setting("words", &T::words);
  t.setting("mixCount", &T::mixCount);
  t.setting("patchProto", &T::patchProto);
  t.setting("fontMaterial", &T::fontMaterial);
  t.setting("fontSize", &T::fontSize);
  t.setting("fontDist", &T::fontDist);
  t.setting("onTouchItemAudio", &T::onTouchItemAudio);
  t.setting("onPlaceItemAudio", &T::onPlaceItemAudio);
  t.setting("onSuccessAudio", &T::onSuccessAudio);
  t.setting("onSuccessMessage", &T::onSuccessMessage);
  // Both names are passed as text by slide, so they have to match the strings used there.
  t.call("PrepareRound", &T::PrepareRound);
  t.call("StartRound", &T::StartRound);
}
