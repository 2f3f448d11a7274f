#include "engine/io/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <limits>
#include <string>

namespace engine::io {

namespace {
uint32_t bigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
}  // namespace

std::optional<PngSize> readPngSize(std::string_view bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the IHDR chunk: its length (13), its type, width and height.
  if (bytes.size() < 24) return std::nullopt;
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!std::equal(kSignature, kSignature + 8, head) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  PngSize size{bigEndian32(head + 16), bigEndian32(head + 20)};
  if (size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

bool outsidePictureFits(std::string_view bytes, std::string* why) {
  const std::optional<PngSize> size = readPngSize(bytes);
  if (!size) {
    if (why) *why = bytes.empty() ? "no picture data" : "not a PNG picture";
    return false;
  }
  if (size->width > kMaxOutsidePictureSide || size->height > kMaxOutsidePictureSide) {
    if (why)
      *why = std::to_string(size->width) + " by " + std::to_string(size->height) + " pixels, more than the " +
             std::to_string(kMaxOutsidePictureSide) + " by " + std::to_string(kMaxOutsidePictureSide) + " allowed";
    return false;
  }
  return true;
}

SurfacePtr decodeOutsidePng(std::string_view bytes, std::string* error) {
  if (!outsidePictureFits(bytes, error)) return nullptr;
  return decodePng(bytes, error);
}

void SurfaceDeleter::operator()(SDL_Surface* s) const {
  if (s) SDL_FreeSurface(s);
}

SurfacePtr decodePng(std::string_view bytes, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "no picture data";
    return nullptr;
  }
  if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
    if (error) *error = "picture data too large";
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
    // No exception may cross the C writer: out of memory is a short write, which fails the encoding.
    try {
      static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
      return num;
    } catch (...) {
      return 0;
    }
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
  // A writer that reports success but wrote no whole header has made no picture.
  if (!readPngSize(out)) {
    if (error) *error = "cannot encode PNG: the encoder wrote " + std::to_string(out.size()) + " bytes and no picture";
    return std::nullopt;
  }
  return out;
}

}  // namespace engine::io
