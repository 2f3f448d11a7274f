#pragma once
// Shared static services: the current interface language, the menu cache, the
// darkness overlay used for fades, device and screen queries, word wrap, the
// number in an object's name and the sort by it, and the orderly quit.
// Holds only statics; nothing makes an instance.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/DataHooks.h"

namespace game {

class Darkness;

class PUBLIC {
 public:
  PUBLIC() = delete;

  // The current interface language: the very variable the data layer reads.
  static inline Language& language = DataHooks::language;
  // The one darkness overlay, made on first need.
  static engine::Handle<Darkness> DARKNESS;
  // Menus made by GetMenu, newest first.
  static std::vector<engine::Handle<engine::Object>> menuList;

  static constexpr const char* INTERFACE_MAT = "interface";

  // Language.
  static Language getSystemLanguage();
  static Language ParseLanguage(const std::string& language);
  static std::string getLocalSuffix();

  // Menus.
  static engine::Object* GetMenu(const std::string& objName, engine::Object* trans, float dist = 10);
  static engine::Object* OpenMenu(const std::string& objName, engine::Object* trans);
  static engine::Object* OpenMenu(const std::string& objName);
  static engine::Object* OpenMenu(const std::string& objName, bool hide);
  static engine::Object* OpenMenu(const std::string& objName, float dz);
  // What opening a menu does to it, when set. By default activation calls
  // "Activate" by name (a Menu's opening) and hiding sets the Menu's `hideble`.
  static std::function<void(engine::Object* menu)> activateMenu;
  static std::function<void(engine::Object* menu)> makeMenuHideable;

  // Darkness overlay.
  static Darkness* createDarkness();
  static Darkness* createDarkness(const std::string& nameSuffix);
  static void riseDarkness(std::function<void()> onCompleteAction);
  static void downDarkness(std::function<void()> onCompleteAction);
  static void closeDarkness();

  // Device, screen and objects.
  static std::string getDeviceID();
  static bool isiPadScreen();
  static bool isiPadScreen(int width, int height);
  // The size of the object's atlas sprite; (0, 0) without one. The sprites set the hook.
  static engine::Vec2 getSpriteSize(engine::Object* obj);
  static std::function<bool(engine::Object* obj, engine::Vec2& size)> spriteSizeOf;
  static engine::Vec3 getObjectSize(engine::Object* obj);
  static int getPageNumber(const std::string& str);

  // Texts and names.
  static std::string formatString(const std::string& str, int maxW);
  static std::string insertString(const std::string& str, char splitterChar, const std::string& insertStr);
  static int getIndex(std::string str);
  static std::vector<engine::Object*>& SortByIndex(std::vector<engine::Object*>& objs);

  // Other.
  static void SendMessageDown(const std::string& message);
  static void QuitGame();
  template <class... Args>
  static void OutDebug(const Args&... args) { DataHooks::OutDebug(args...); }
  template <class... Args>
  static void OutDebugWarning(const Args&... args) { DataHooks::OutDebugWarning(args...); }
  static void StartScene(const std::string& visual);
  static engine::Object* StartTour(int tourID);
  static engine::Object* StartEndPage();
  static engine::Object* createLevelMenu(int setID);
  static engine::Object* createGameIntro();
  static engine::Object* createMainMenu();
  static engine::Object* createRatingMenu();

  // Clears the overlay, the menu list and the hooks; leaves the language alone.
  static void ResetForTests();
};

}  // namespace game
