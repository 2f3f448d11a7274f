/*
 * Logs a line and hands the movie's name to the engine's movie player when the screen's StartGame
 * runs.
 */
#include "game/framework/screens/GameVideoPlay.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/video/MoviePlayer.h"

namespace game {

void GameVideoPlay::StartGame() {
  engine::log::info("play video");
  world().service<engine::MoviePlayer>().play(kMovie);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameVideoPlay, game::Game, "GameVideoPlay") {}
