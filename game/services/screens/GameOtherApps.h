#pragma once
// The screen of the scene "other-apps": the maker's other apps two at a time
// as cards (name, short description, icon) with arrows to page through them.
// Tapping a card opens the parental gate; only after the right answer does
// the app's store page open. The close button and the back key return to the
// level index. While the list loads, "txt-loading" is shown.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/Game.h"
#include "game/services/screens/OtherApps.h"

namespace engine {
class Texture;
}

namespace game {

class GameOtherApps : public Game {
 public:
  static constexpr int APPS_ON_PAGE = 2;
  static constexpr int kAboutWidth = 25;  // characters per line of a description

  // Settings: this app's own id, left out of the list.
  std::string appId = ACCOUNT::APP_ID;

  // State.
  std::vector<RecordAppsData> appsData;                       // the entries shown, in list order
  std::vector<std::shared_ptr<engine::Texture>> iconTextures;  // the icon of each, same index
  int currIndex = 0;                                          // the entry on the page's first card
  engine::ObjectRef objLoading;
  std::array<engine::ObjectRef, APPS_ON_PAGE> apps{};
  engine::ObjectRef buttonLeft;
  engine::ObjectRef buttonRight;
  bool loaded = false;
  bool destroyed = false;
  std::optional<std::string> appURL;  // the store page waiting for the gate's answer

  void Init() override;
  void onAndroidEscape() override;
  void OnRemoved() override;

  void onLoadComplete(const RecordApps& loadedApps, const OtherApps::IconTextures& textures);
  void Redraw();
  void checkButtons();
  void setData(engine::Object* card, const RecordAppsData& entry, const std::shared_ptr<engine::Texture>& texture);
  void onTapApp(int64_t id);
  // The gate's success action: opens the waiting store page (http and https only).
  void openURL();
  void onLeft();
  void onRight();
  void CloseIt();
  engine::Object* attachTapAction(const std::string& buttonName, std::function<void()> action);
  std::optional<std::string> getURL(const RecordAppsData& entry) const { return entry.googleplay; }
 private:
  // A screen, no level: its pause (the exit menu) holds nothing.
  bool pauseHoldsLevel() const override { return false; }
};

}  // namespace game
