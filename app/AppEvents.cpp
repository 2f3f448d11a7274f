/*
 * Drains SDL's queue and sends each event to one place: the closed flag, input, or a window case
 * that changes the pause state or the size.
 */
#include "app/AppEvents.h"

#include <SDL.h>

namespace app {

void AppEvents::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void AppEvents::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closed_ = true;
    return;
  }
  if (e.type != SDL_WINDOWEVENT) {
    input_.handleEvent(e);
    return;
  }
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      // Raised only on a change, so a repeated minimise does not pause twice.
      if (!minimised_) world_.raiseAppPause(true);
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // A restore from maximised is no resume.
      if (minimised_) world_.raiseAppPause(false);
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      display_.resize(e.window.data1, e.window.data2);
      // Must follow resize(), as the size is read back from the display.
      input_.setScreenSize(display_.width(), display_.height());
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    default:
      break;
  }
}

}  // namespace app
