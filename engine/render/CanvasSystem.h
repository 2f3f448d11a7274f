#pragma once
// Draws the world's canvases over the frame and routes the pointer to their
// buttons. Whoever owns input feeds the pointer once a frame.
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class CanvasButton;
class Object;

class CanvasSystem : public Service {
 public:
  explicit CanvasSystem(World& world) : world_(world) {}
  ~CanvasSystem() override;

  // The pointer in screen pixels (origin bottom left); `pressed` and `released`
  // in this frame. A button clicks when pressed and released over it. True
  // when the pointer is over a button that can be clicked.
  bool pointer(Vec2 screenPos, bool pressed, bool released);

  // The topmost clickable button under a screen point, or null.
  CanvasButton* buttonAt(Vec2 screenPos);

  void draw(SDL_Renderer* sdl, int width, int height);

  // A font by file name and pixel size, opened once; null (logged once) when missing.
  TTF_Font* font(const std::string& name, int size);

  // The matrix from an element's own space to screen pixels (origin bottom left).
  static Mat4 screenMatrix(const Object& o);

 private:
  World& world_;
  Handle<CanvasButton> pressed_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  bool ttfInit_ = false;
  bool ttfFailed_ = false;
};

}  // namespace engine
