#include "engine/io/Png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::io {

void SurfaceDeleter::operator()(SDL_Surface* s) const {
  if (s) SDL_FreeSurface(s);
}

SurfacePtr decodePng(std::string_view bytes, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "no picture data";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (!s) {
    if (error) *error = std::string("not a PNG picture: ") + IMG_GetError();
    return nullptr;
  }
  return SurfacePtr(s);
}

std::optional<std::string> encodePng(SDL_Surface* surface, std::string* error) {
  if (!surface) {
    if (error) *error = "no picture";
    return std::nullopt;
  }
  // Grows as needed: SDL's memory writer is fixed-size, so write through a
  // small callback stream into a string.
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<std::string*>(ctx->hidden.unknown.data1)->size(); };
  rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
    // Only queries of the current position are needed by the PNG writer.
    auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
    return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(s->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  int rc = IMG_SavePNG_RW(surface, rw, 1);
  if (rc != 0) {
    if (error) *error = std::string("cannot encode PNG: ") + IMG_GetError();
    return std::nullopt;
  }
  return out;
}

}  // namespace engine::io
