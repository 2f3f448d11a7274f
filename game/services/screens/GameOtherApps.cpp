/*
 * Shows a paged list of other apps on a fixed set of cards and opens the chosen app's page after a
 * parental code. Init wires the buttons and asks OtherApps for the list; onLoadComplete filters it
 * into appsData and iconTextures, and Redraw maps the page starting at currIndex onto the cards. A
 * tap is traced from card to entry by onTapApp, which keeps the address in appURL until the code
 * menu calls openURL. Callbacks hold a handle to the screen, so a late one finds nothing to act
 * on.
 */
#include "game/services/screens/GameOtherApps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/screens/MenuEnterCode.h"

namespace game {

void GameOtherApps::Init() {
  // A screen, not a level: the last level's thresholds must not time it out.
  timeCopper = timeSilver = timeGold = -1;

  engine::Handle<GameOtherApps> self(this);
  // Wraps a member function in an action that looks the screen up again at each tap and does
  // nothing once it is gone.
  auto call = [self](void (GameOtherApps::*fn)()) {
    return [self, fn] {
      if (GameOtherApps* s = self.get()) (s->*fn)();
    };
  };
  Menu::attachTapAction(&object(), "button-close", call(&GameOtherApps::CloseIt));
  // The arrow objects are kept because checkButtons shows and hides them; the close button never
  // changes.
  buttonLeft = attachTapAction("button-left", call(&GameOtherApps::onLeft));
  buttonRight = attachTapAction("button-right", call(&GameOtherApps::onRight));
  objLoading = findWithNameDeep("txt-loading");
  for (int k = 0; k < APPS_ON_PAGE; ++k) {
    engine::Object* card = findWithNameDeep("APP-" + std::to_string(k + 1));
    // Cards are named from 1 but stored from 0. A card the scene lacks is stored as null and
    // skipped later.
    apps[static_cast<size_t>(k)] = card;
    if (card) card->setActive(false);
  }
  // Requested last, so the cards, arrows and loading text are already found if the list comes back
  // at once.
  OtherApps::GetApps([self](const RecordApps& list, const OtherApps::IconTextures& icons) {
    // A list that arrives after the screen has gone changes nothing.
    if (GameOtherApps* s = self.get()) s->onLoadComplete(list, icons);
  });
}

void GameOtherApps::OnRemoved() {
  // Set before the base class cleans up, so a list that arrives while the handle still resolves
  // does not touch the cards.
  destroyed = true;
  Game::OnRemoved();
}

engine::Object* GameOtherApps::attachTapAction(const std::string& buttonName, std::function<void()> action) {
  engine::Object* obj = findWithNameDeep(buttonName);
  if (!obj) return nullptr;
  auto* touch = obj->getComponent<TouchObject>();
  // An existing touch component is reused and only its action replaced, so a button does not end
  // up with two.
  if (!touch) touch = obj->addComponent<TouchObject>();
  touch->onTapActionExtern = std::move(action);
  return obj;
}

void GameOtherApps::onLoadComplete(const RecordApps& loadedApps, const OtherApps::IconTextures& textures) {
  if (!destroyed) {
    appsData.clear();
    iconTextures.clear();
    if (loadedApps.apps) {
      const auto& list = *loadedApps.apps;
      for (size_t i = 0; i < list.size(); ++i) {
        // Leaves out this game's own entry and entries without a store address, which a tap could
        // not open.
        if (list[i].app_id == appId || !list[i].googleplay) continue;
        appsData.push_back(list[i]);
        // Textures are indexed by place in the full list, not the filtered one: if the second of
        // three apps is left out, textures 0 and 2 are kept. Both vectors grow together, so one
        // index serves entry and icon.
        iconTextures.push_back(i < textures.size() ? textures[i] : nullptr);
      }
    }
    if (engine::Object* l = objLoading.get()) l->setActive(false);
    Redraw();
  }
  // Set even when the list is empty; until then the arrows do nothing.
  loaded = true;
}

void GameOtherApps::Redraw() {
  checkButtons();
  for (int k = 0; k < APPS_ON_PAGE; ++k) {
    engine::Object* card = apps[static_cast<size_t>(k)].get();
    if (!card) continue;
    // On the last page n can run past the entries, and the cards left over are hidden. If a page
    // had 4 cards, 6 entries from index 4 would fill two cards and hide two.
    const size_t n = static_cast<size_t>(currIndex + k);
    if (n < appsData.size()) {
      card->setActive(true);
      setData(card, appsData[n], iconTextures[n]);
    } else {
      card->setActive(false);
    }
  }
}

void GameOtherApps::checkButtons() {
  const int count = static_cast<int>(appsData.size());
  if (engine::Object* l = buttonLeft.get()) l->setActive(currIndex != 0);
  // Shown only when at least one entry lies beyond this page, the same test onRight makes before
  // turning it.
  if (engine::Object* r = buttonRight.get()) r->setActive(currIndex + APPS_ON_PAGE < count);
}

void GameOtherApps::setData(engine::Object* card, const RecordAppsData& entry,
                            const std::shared_ptr<engine::Texture>& texture) {
  if (!card) return;
  MenuClass::SetText(card, "txt-name", entry.app_name.value_or(""));
  MenuClass::SetText(card, "txt-about", PUBLIC::formatString(entry.about.value_or(""), kAboutWidth));
  if (engine::Object* icon = findWithNameDeep(card, "icon")) {
    if (auto* mesh = icon->getComponent<engine::MeshRenderer>()) {
      if (engine::Material* m = mesh->ownMaterial()) m->texture = texture;
    } else if (auto* sprite = icon->getComponent<engine::SpriteRenderer>()) {
      sprite->setTexture(texture);
    }
    // Without an icon the card shows no picture at all, not an empty frame.
    icon->setActive(texture != nullptr);
  }
  auto* touch = card->getComponent<TouchObject>();
  if (!touch) touch = card->addComponent<TouchObject>();
  engine::Handle<GameOtherApps> self(this);
  // Cards are reused from page to page, so the action carries only the touched object's id; the
  // entry is looked up at the tap, from the page then showing.
  touch->onTapActionExternId = [self](int64_t id) {
    if (GameOtherApps* s = self.get()) s->onTapApp(id);
  };
}

void GameOtherApps::onLeft() {
  if (!loaded) return;
  if (currIndex > 1) {
    currIndex = std::max(0, currIndex - APPS_ON_PAGE);
    Redraw();
  }
}

void GameOtherApps::onRight() {
  if (!loaded) return;
  if (currIndex + APPS_ON_PAGE < static_cast<int>(appsData.size())) {
    currIndex += APPS_ON_PAGE;
    Redraw();
  }
}

void GameOtherApps::onTapApp(int64_t id) {
  // Forgets any address left from an earlier tap, so a tap that finds no entry leaves nothing to
  // open.
  appURL.reset();
  int card = -1;
  for (int k = 0; k < APPS_ON_PAGE; ++k)
    if (engine::Object* o = apps[static_cast<size_t>(k)].get())
      if (static_cast<int64_t>(o->id()) == id) card = k;
  if (card < 0) return;
  const size_t n = static_cast<size_t>(currIndex + card);
  // Guards against a card with no entry behind it on a partly filled page.
  if (n >= appsData.size()) return;
  appURL = appsData[n].googleplay;
  engine::Handle<GameOtherApps> self(this);
  const std::string title =
      RecordLocalization::getStringLoc("parent-control").getString().value_or("parent-control");
  // The address waits in appURL while the code menu is up; only its first callback leads to
  // openURL.
  MenuEnterCode::EnterCode(
      [self] {
        if (GameOtherApps* s = self.get()) s->openURL();
      },
      nullptr, title);
}

void GameOtherApps::openURL() {
  const std::string url = appURL.value_or("");
  // Cleared before the check, so one entered code opens at most one page.
  appURL.reset();
  // The address comes from a downloaded list: only web pages are handed to the device.
  if (!engine::device::isWebAddress(url)) {
    engine::log::warning("GameOtherApps: \"" + url + "\" is not an http or https address; not opened");
    return;
  }
  engine::device::openURL(url);
}

void GameOtherApps::CloseIt() {
  OtherApps::ClearApps();
  Close(Game::MESSAGE_MAIN_MENU);
}

// Takes the same way out as the close button, so ClearApps runs here too.
void GameOtherApps::onAndroidEscape() { CloseIt(); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameOtherApps, game::Game, "GameOtherApps") {
  // The scene supplies the id that onLoadComplete compares with each entry to leave this game out
  // of its own list.
  t.setting("appId", &game::GameOtherApps::appId);
  t.call("CloseIt", &game::GameOtherApps::CloseIt);
  t.call("onLeft", &game::GameOtherApps::onLeft);
  t.call("onRight", &game::GameOtherApps::onRight);
}
