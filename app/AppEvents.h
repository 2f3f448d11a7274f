#pragma once
// What the app does with the events of its window: minimise and restore pause
// and resume the game, closing quits it, a resize reaches drawing and input;
// fingers, mouse and keys go to input.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"

union SDL_Event;

namespace app {

class AppEvents {
 public:
  AppEvents(engine::World& world, engine::Display& display, engine::Input& input)
      : world_(world), display_(display), input_(input) {}

  // Every event waiting in SDL's queue.
  void pump();
  void handle(const SDL_Event& event);

  // The window was closed (or the platform asked the app to quit).
  bool closed() const { return closed_; }
  // Minimised: the game is paused and should not be stepped.
  bool minimised() const { return minimised_; }

 private:
  engine::World& world_;
  engine::Display& display_;
  engine::Input& input_;
  bool closed_ = false;
  bool minimised_ = false;
};

}  // namespace app
