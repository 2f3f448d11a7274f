/*
 * Exposes the clip and sound of a hidden thing as settings, on a component built upon TouchObject.
 */
#include "game/games/puzzles/GameHiddenObjects_Item.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT_NAMED(game::GameHiddenObjects_Item, game::TouchObject, "GameHiddenObjects_Item") {
  using T = game::GameHiddenObjects_Item;
  t.setting("takeAnimationClip", &T::takeAnimationClip);
  t.setting("takeAudioClip", &T::takeAudioClip);
}
