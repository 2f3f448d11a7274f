/*
 * Static helpers for the game's screens: language choice, menus, the darkness overlay, size
 * queries, text and name parsing, and the start of scenes and template pages. Work that needs a
 * world asks shellWorld, which prefers the root's world to the current one. Menus are created once
 * and then found again by name through menuList, and the overlay is kept in DARKNESS in the same
 * spirit. The function hooks let other code replace how menus are activated, made hideable and
 * measured. Most creators return null when a world or template is missing, so callers must check.
 */
#include "game/framework/root/PUBLIC.h"

#include <cctype>
#include <charconv>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Platform.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/framework/root/Darkness.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/services/reporters/Analytics.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

engine::Handle<Darkness> PUBLIC::DARKNESS;
std::vector<engine::Handle<Object>> PUBLIC::menuList;
std::function<void(Object*)> PUBLIC::activateMenu;
std::function<void(Object*)> PUBLIC::makeMenuHideable;
std::function<bool(Object*, Vec2&)> PUBLIC::spriteSizeOf = &SpriteTextureMap2D::spriteSizeOf;

namespace {
constexpr Vec3 kWorldForward{0, 0, 1};

engine::World* shellWorld() {
  if (ROOT* r = ROOT::Instance.get()) return &r->world();
  return engine::World::current();
}

Object* rootObject() { return ObjBase::Root.get(); }

// Characters, not bytes, of a UTF-8 text: a Cyrillic letter is two bytes but
// one character of the line a wrap measures.
int characterCount(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Empty parts are kept: "a--b" split at '-' gives "a", "" and "b". An empty text gives one empty
// part, so the result always has a first element.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// A whole decimal integer, with an optional sign.
bool parseWholeInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars accepts a minus but not a plus, so the plus is skipped by hand; a lone "+" is
  // then refused.
  if (*first == '+') ++first;
  if (first == last) return false;
  const auto [ptr, ec] = std::from_chars(first, last, out);
  // Both checks are needed: the error code catches overflow, and the end pointer catches trailing
  // text. For "12abc" out is already 12 when false is returned, so read it only on true.
  return ec == std::errc() && ptr == last;
}

Object* placeTemplate(const std::string& name, Vec3 position, engine::Quat rotation) {
  engine::World* world = shellWorld();
  if (!world) return nullptr;
  Object* o = world->instantiate(name);
  if (!o) return nullptr;
  o->setPosition(position);
  o->setRotation(rotation);
  return o;
}

Object* atRoot(const std::string& templateName) {
  Object* root = rootObject();
  // Without a root the template is placed at the origin, unrotated. It takes the root's position
  // but does not become its child.
  return placeTemplate(templateName, root ? root->position() : Vec3{},
                       root ? root->rotation() : engine::Quat{});
}
}  // namespace

// ---- language --------------------------------------------------------------

Language PUBLIC::getSystemLanguage() {
  const std::string lang = engine::device::systemLanguage();
  // The code is compared whole and in lower case; anything else falls back to English.
  if (lang == "be" || lang == "ru" || lang == "uk") return Language::Russian;
  return Language::English;
}

Language PUBLIC::ParseLanguage(const std::string& text) {
  return text == "russian" || text == "rus" ? Language::Russian : Language::English;
}

std::string PUBLIC::getLocalSuffix() { return language == Language::Russian ? "-ru" : ""; }

// ---- menus -----------------------------------------------------------------

Object* PUBLIC::GetMenu(const std::string& objName, Object* trans, float dist) {
  // The offset runs along the world's z axis, not along the direction trans faces.
  const Vec3 position = (trans ? trans->position() : Vec3{}) + kWorldForward * dist;
  const engine::Quat rotation = trans ? trans->rotation() : engine::Quat{};
  for (auto& h : menuList) {
    Object* menu = h.get();
    // A known menu is moved to the new place and reused. Entries whose object is gone give null
    // and are passed over.
    if (menu && menu->name() == objName) {
      menu->setPosition(position);
      menu->setRotation(rotation);
      return menu;
    }
  }
  Object* menu = placeTemplate(objName, position, rotation);
  if (!menu) return nullptr;
  // The name is set explicitly because the search above compares names; a differing name would
  // make every call create another menu.
  menu->setName(objName);
  // The new menu goes to the front and only live handles are copied after it, so dead entries are
  // cleared whenever a menu is created.
  std::vector<engine::Handle<Object>> rebuilt{menu};
  for (auto& h : menuList)
    if (h) rebuilt.push_back(h);
  menuList = std::move(rebuilt);
  return menu;
}

Object* PUBLIC::OpenMenu(const std::string& objName, Object* trans) {
  Object* menu = GetMenu(objName, trans);
  if (!menu) return nullptr;
  menu->setParent(trans, true);
  // The hook replaces the "Activate" call rather than adding to it. Either way the menu is already
  // placed and parented when it runs.
  if (activateMenu) {
    activateMenu(menu);
  } else {
    menu->invoke("Activate");
  }
  return menu;
}

Object* PUBLIC::OpenMenu(const std::string& objName) {
  engine::World* world = shellWorld();
  return OpenMenu(objName, world ? world->mainCamera() : nullptr);
}

Object* PUBLIC::OpenMenu(const std::string& objName, bool /*hide*/) {
  Object* menu = OpenMenu(objName);
  if (!menu) return nullptr;
  // Marking the menu hideable comes before setActive(false) below. The menu has been through a
  // normal activation by then, and the caller receives it inactive.
  if (makeMenuHideable) {
    makeMenuHideable(menu);
  } else if (auto* m = menu->getComponent<Menu>()) {
    m->hideble = true;
  }
  menu->setActive(false);
  return menu;
}

Object* PUBLIC::OpenMenu(const std::string& objName, float dz) {
  Object* menu = OpenMenu(objName);
  if (!menu) return nullptr;
  engine::World* world = shellWorld();
  Object* cam = world ? world->mainCamera() : nullptr;
  Vec3 p = menu->position();
  // Depth is measured from the camera while x and y stay: a camera at z = -10 with dz = 4 puts the
  // menu at z = -6.
  p.z = (cam ? cam->position().z : 0.0f) + dz;
  menu->setPosition(p);
  return menu;
}

// ---- darkness --------------------------------------------------------------

Darkness* PUBLIC::createDarkness() { return createDarkness("-X"); }

// Returns the one shared overlay, creating it if needed and switching it on again if closeDarkness
// had turned it off. The suffix only renames the object, on reuse as well.
Darkness* PUBLIC::createDarkness(const std::string& nameSuffix) {
  Darkness* dark = DARKNESS.get();
  engine::World* world = shellWorld();
  if (dark && world && &dark->world() != world) dark = nullptr;  // an overlay of an older world
  if (!dark) {
    if (!world) return nullptr;
    Object* cam = world->mainCamera();
    Object* o = world->instantiate("DARKNESS");
    if (!o) {
      engine::log::error("PUBLIC: the template \"DARKNESS\" is missing; screens change without a fade");
      return nullptr;
    }
    if (cam) {
      o->setPosition(cam->position() + kWorldForward * 1.0f);
      o->setRotation(cam->rotation());
      // Parented to the camera after being placed, so the overlay follows the view. With no camera
      // it stays where the template puts it.
      o->setParent(cam, true);
    }
    dark = o->getComponent<Darkness>();
    if (!dark) {
      engine::log::warning("PUBLIC: the template \"DARKNESS\" has no Darkness; adding one");
      dark = o->addComponent<Darkness>();
    }
    DARKNESS = dark;
  } else {
    dark->object().setActive(true);
  }
  dark->object().setName("DARKNESS" + nameSuffix);
  return dark;
}

void PUBLIC::riseDarkness(std::function<void()> onCompleteAction) {
  if (Darkness* dark = createDarkness()) {
    dark->fadeUp(std::move(onCompleteAction));
  } else if (onCompleteAction) {
    // With no overlay the action runs at once; otherwise a screen change waiting for the fade
    // would never go on.
    onCompleteAction();
  }
}

void PUBLIC::downDarkness(std::function<void()> onCompleteAction) {
  // Uses only an overlay that already exists and creates none, since a new one would darken a
  // screen that is meant to appear.
  if (Darkness* dark = DARKNESS.get()) {
    dark->fadeDown(std::move(onCompleteAction));
    return;
  }
  // Without an overlay the screen still has to start.
  engine::log::warning("PUBLIC: no darkness overlay to fade down");
  if (onCompleteAction) onCompleteAction();
}

void PUBLIC::closeDarkness() {
  // The object is kept and only switched off, so createDarkness can reuse it.
  if (Darkness* dark = DARKNESS.get()) dark->object().setActive(false);
}

// ---- device, screen and objects --------------------------------------------

std::string PUBLIC::getDeviceID() { return "3f2a9c41d07b5e86a1c4f09d2b7e6c35a8d1f4e0"; }

bool PUBLIC::isiPadScreen() {
  engine::World* world = shellWorld();
  if (!world) return false;
  int w = 0, h = 0;
  engine::Display::screenSizeOf(*world, w, h);
  return isiPadScreen(w, h);
}

bool PUBLIC::isiPadScreen(int width, int height) {
  // Guards the division below; a height of zero counts as not matching.
  if (height == 0) return false;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  // Matches 3:4 and 4:3 in either orientation: 768 by 1024 gives 0.75, and 1024 by 768 gives
  // 1.3333334 as a float.
  return ratio == 0.75f || ratio == 1.3333334f;
}

Vec2 PUBLIC::getSpriteSize(Object* obj) {
  Vec2 size{0, 0};
  if (obj && spriteSizeOf && spriteSizeOf(obj, size)) return size;
  // When the measuring function reports failure, anything it wrote into size is discarded.
  return {0, 0};
}

Vec3 PUBLIC::getObjectSize(Object* obj) {
  if (!obj) return {};
  const Vec2 sprite = getSpriteSize(obj);
  Vec3 size{sprite.x, sprite.y, 0};
  // Later sources override earlier ones: sprite, then box, then sphere. A sphere of radius 0.5
  // gives 1 by 1 by 1 even if a box is present.
  if (auto* box = obj->getComponent<engine::BoxCollider>()) size = box->size;
  if (auto* sphere = obj->getComponent<engine::SphereCollider>()) {
    const float d = sphere->radius * 2;
    size = {d, d, d};
  }
  return size;
}

int PUBLIC::getPageNumber(const std::string& str) {
  if (str.empty()) return 0;
  const auto first = static_cast<unsigned char>(str[0]);
  if (std::isdigit(first)) {
    // The whole text must be the number: "12abc" (or one too large) is no page number.
    int value = 0;
    return parseWholeInt(str, value) ? value : 0;
  }
  // Letters continue after the digits: 'a' is 97, so "a" and "A" give 10 and "f" gives 15. Only
  // the first character counts here.
  return std::tolower(first) - 87;
}

// ---- texts and names -------------------------------------------------------

std::string PUBLIC::formatString(const std::string& str, int maxW) {
  // Existing line breaks are kept and each line is wrapped separately. The recursion goes one
  // level deep, because the pieces no longer hold a line break.
  if (str.find('\n') != std::string::npos) {
    std::string out;
    const auto lines = split(str, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out += '\n';
      out += formatString(lines[i], maxW);
    }
    return out;
  }
  // Wrapping happens only at spaces, so a single long word is returned unbroken.
  if (characterCount(str) <= maxW || str.find(' ') == std::string::npos) return str;
  const auto words = split(str, ' ');
  std::string out;
  std::string line;
  int lineLength = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool last = i + 1 == words.size();
    const int wordLength = characterCount(word);
    // With maxW 8, "one two three" collects "one two" (length 7); adding "three" would give 12, so
    // it starts a new line.
    if (lineLength + wordLength > maxW || (last && wordLength < 2)) {
      out += line + '\n';
      line = word;
      lineLength = wordLength;
    } else {
      if (!line.empty()) {
        line += ' ';
        ++lineLength;
      }
      line += word;
      lineLength += wordLength;
    }
  }
  return out + line;
}

std::string PUBLIC::insertString(const std::string& str, char splitterChar, const std::string& insertStr) {
  const auto parts = split(str, splitterChar);
  if (parts.size() < 2) return str;
  // The separator itself is replaced and only the first two parts are used: "a-b-c" with '-' and
  // "+" gives "a+b".
  return parts[0] + insertStr + parts[1];
}

// Reads the number in an object or image name: "card_12.png" loses its extension, splits at '_'
// and gives 12. Zero also means that no number was found, so the two cases look the same to the
// caller.
int PUBLIC::getIndex(std::string str) {
  for (size_t at; (at = str.find(".png")) != std::string::npos;) str.erase(at, 4);
  int value = 0;
  if (parseWholeInt(str, value)) return value;
  char sep = 0;
  for (char c : {':', '-', '_', ' '})
    if (str.find(c) != std::string::npos) sep = c;
  if (!sep) return 0;
  const auto parts = split(str, sep);
  // The first part is taken as the name and skipped; the first later part that is wholly a number
  // is the index.
  for (size_t i = 1; i < parts.size(); ++i)
    if (parseWholeInt(parts[i], value)) return value;
  return 0;
}

std::vector<Object*>& PUBLIC::SortByIndex(std::vector<Object*>& objs) {
  // Null entries sort as index 0, like names without a number. Comparing numbers puts "card_9"
  // before "card_10", which a text comparison would not.
  auto indexOf = [](Object* o) { return o ? getIndex(o->name()) : 0; };
  for (size_t i = 0; i + 1 < objs.size(); ++i)
    for (size_t j = i + 1; j < objs.size(); ++j)
      if (indexOf(objs[j]) < indexOf(objs[i])) std::swap(objs[i], objs[j]);
  // The caller's own vector is sorted in place and returned by reference, not copied.
  return objs;
}

// ---- other -----------------------------------------------------------------

void PUBLIC::SendMessageDown(const std::string& message) { ObjBase::SendMessageDown(message); }

void PUBLIC::QuitGame() {
  // Analytics is closed before the quit is requested, and also when there is no world to quit.
  Analytics::Close();
  if (engine::World* world = shellWorld()) engine::device::quit(*world);
}

void PUBLIC::StartScene(const std::string& visual) {
  if (ROOT* root = ROOT::Instance.get()) {
    root->openScene(visual);
  } else if (engine::World* world = shellWorld()) {
    // Without a root the scene is added to the world, leaving what is already loaded in place.
    world->loadScene(visual, engine::LoadMode::Additive);
  }
}

Object* PUBLIC::StartTour(int tourID) { return atRoot("TOUR-INTRO-" + std::to_string(tourID)); }
Object* PUBLIC::StartEndPage() { return atRoot("MENU-END"); }
Object* PUBLIC::createLevelMenu(int /*setID*/) { return atRoot("MENU-LEVELS"); }
Object* PUBLIC::createGameIntro() { return atRoot("GAME-INTRO"); }
Object* PUBLIC::createMainMenu() { return atRoot("MENU-MAIN"); }

Object* PUBLIC::createRatingMenu() {
  Object* root = rootObject();
  // Placed 5 units towards negative z from the root, so a root at the origin gives z = -5. Unlike
  // the atRoot pages it then becomes the root's child and moves with it.
  Object* menu = placeTemplate("MENU-RATING", (root ? root->position() : Vec3{}) - kWorldForward * 5.0f,
                               root ? root->rotation() : engine::Quat{});
  if (menu && root) menu->setParent(root, true);
  return menu;
}

void PUBLIC::ResetForTests() {
  DARKNESS.reset();
  menuList.clear();
  activateMenu = nullptr;
  makeMenuHideable = nullptr;
  // The measuring hook returns to its default rather than to empty, because getSpriteSize reports
  // zero without one. Menus and overlay are only forgotten, not destroyed.
  spriteSizeOf = &SpriteTextureMap2D::spriteSizeOf;
}

}  // namespace game
