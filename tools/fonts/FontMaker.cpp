/*
 * Turns each wanted character into a coloured picture and packs the pictures into one atlas per
 * material. make opens the base font for the common line metrics and the material's own font for
 * the shapes, then takes the codes from characters through coverage extraction, colouring with an
 * optional halo, and AtlasPacker. Coverage travels as a plain buffer of one byte per pixel until
 * glyphPicture mixes in the colours. The first character that fails ends the whole atlas.
 */
#include "tools/fonts/FontMaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tools {

namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

FontPtr openFont(const std::string& path, std::string& error) {
  FontPtr font(TTF_OpenFont(path.c_str(), FontMaker::kPixelSize));
  if (!font) error = "cannot open font " + path + ": " + TTF_GetError();
  return font;
}

// The glyph's coverage (0..255) on a canvas of the base line's height, the
// baseline `baseline` pixels from the top, as wide as the glyph's advance.
bool glyphCoverage(TTF_Font* font, char32_t code, int lineHeight, int baseline, std::vector<std::uint8_t>& out,
                   int& width, std::string& error) {
  if (!TTF_GlyphIsProvided32(font, code)) {
    error = "the font has no glyph for character " + std::to_string(static_cast<unsigned>(code));
    return false;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, code, white);
  if (!drawn) {
    error = "cannot draw character " + std::to_string(static_cast<unsigned>(code)) + ": " + TTF_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) {
    error = std::string("cannot convert a glyph: ") + SDL_GetError();
    return false;
  }
  // Moves this font's rows so that its baseline meets the shared one: with a baseline of 84 and an
  // ascent of 80 the shift is 4, and canvas row 4 reads drawn row 0. Rows outside the drawn
  // surface read as 0.
  const int shift = baseline - TTF_FontAscent(font);
  auto alphaAt = [&](int x, int y) -> std::uint8_t {
    const int sy = y - shift;
    if (sy < 0 || sy >= rgba->h) return 0;
    // RGBA32 means R, G, B, A in byte order whatever the platform, so alpha is byte 3.
    return static_cast<const std::uint8_t*>(rgba->pixels)[sy * rgba->pitch + x * 4 + 3];
  };
  SDL_LockSurface(rgba);
  // Starts as an empty range; x1 stays -1 when no column holds ink, which is how a blank character
  // such as a space is told apart.
  int x0 = rgba->w, x1 = -1;
  for (int x = 0; x < rgba->w; ++x)
    for (int y = 0; y < lineHeight; ++y)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
  if (x1 < 0) {
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    error = "character " + std::to_string(static_cast<unsigned>(code)) + " draws nothing";
    return false;
  }
  // Keep the glyph's side bearings around its ink, so that a picture is as
  // wide as the pen moves: texts laid out picture by picture get the font's
  // own letter and word spacing (a space is measured by a letter's picture).
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // Bearings are clamped at 0, so ink that overhangs the advance is kept whole. With minx 6, maxx
  // 50 and advance 58, ink of 44 columns gets 6 on the left and 8 on the right, 58 in all. If the
  // metrics call fails, both stay 0 and the picture is as wide as its ink.
  int left = 0, right = 0;
  if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    left = std::max(0, minx);
    right = std::max(0, advance - maxx);
  }
  const int ink = x1 - x0 + 1;
  width = left + ink + right;
  out.assign(static_cast<std::size_t>(width) * lineHeight, 0);
  for (int y = 0; y < lineHeight; ++y)
    for (int x = 0; x < ink; ++x) out[static_cast<std::size_t>(y) * width + left + x] = alphaAt(x0 + x, y);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// A soft halo: the coverage grown by a few pixels, then blurred.
std::vector<std::uint8_t> halo(const std::vector<std::uint8_t>& a, int w, int h) {
  // Growth of 3 plus two blur passes of 3 each reach 9 pixels from the ink, which stays inside the
  // kGlowMargin of 10. Raise the margin along with either value, or the halo gets cut off at the
  // picture's edge.
  const int grow = 3, blur = 3;
  std::vector<int> grown(a.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int m = 0;
      for (int dy = -grow; dy <= grow; ++dy)
        for (int dx = -grow; dx <= grow; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h || dx * dx + dy * dy > grow * grow) continue;
          m = std::max<int>(m, a[static_cast<std::size_t>(sy) * w + sx]);
        }
      grown[static_cast<std::size_t>(y) * w + x] = m;
    }
  std::vector<int> tmp(a.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int d = -blur; d <= blur; ++d) {
          const int sx = x + d;
          if (sx >= 0 && sx < w) sum += grown[static_cast<std::size_t>(y) * w + sx];
        }
        // Divides by the full window of 7 even at the border, as if zeros lay beyond it, so the
        // halo fades there.
        tmp[static_cast<std::size_t>(y) * w + x] = sum / (2 * blur + 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int d = -blur; d <= blur; ++d) {
          const int sy = y + d;
          if (sy >= 0 && sy < h) sum += tmp[static_cast<std::size_t>(sy) * w + x];
        }
        grown[static_cast<std::size_t>(y) * w + x] = sum / (2 * blur + 1);
      }
  }
  std::vector<std::uint8_t> out(a.size());
  // Blurring thins the halo, so it is lifted by half and capped: 100 becomes 150, while 200 would
  // be 300 and becomes 255.
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = static_cast<std::uint8_t>(std::min(255, grown[i] * 3 / 2));
  return out;
}

Image glyphPicture(const FontLook& look, const std::vector<std::uint8_t>& coverage, int w, int h) {
  const int m = look.glow ? FontMaker::kGlowMargin : 0;
  const int W = w + 2 * m, H = h + 2 * m;
  std::vector<std::uint8_t> a(static_cast<std::size_t>(W) * H, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y + m) * W + x + m] = coverage[static_cast<std::size_t>(y) * w + x];
  std::vector<std::uint8_t> g;
  if (look.glow) g = halo(a, W, H);
  Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * W + x;
      const float fa = a[i] / 255.0f, fg = look.glow ? g[i] / 255.0f : 0.0f;
      // The fill lies over the halo: fill 0.2 over glow 1.0 gives outA 1.0, and white on black
      // comes to 51. Dividing by outA below undoes the weighting, since Image holds colour that is
      // not premultiplied.
      const float outA = fa + fg * (1.0f - fa);
      std::uint8_t* p = img.pixel(x, y);
      // The new picture is zero-filled, so skipping leaves clear black and avoids dividing by 0.
      if (outA <= 0.0f) continue;
      for (int c = 0; c < 3; ++c) {
        const float v = (look.fill[c] * fa + look.glowColour[c] * fg * (1.0f - fa)) / outA;
        p[c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
      p[3] = static_cast<std::uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
    }
  return img;
}

}  // namespace

const std::vector<FontLook>& FontMaker::looks() {
  static const std::vector<FontLook> table = {
      {"font-base", "DejaVuSans.ttf", {255, 255, 255}},
      {"font-bold", "DejaVuSans-Bold.ttf", {255, 255, 255}},
      {"font-glow-black", "DejaVuSans.ttf", {255, 255, 255}, true, {0, 0, 0}},
      {"font-glow-white", "DejaVuSans.ttf", {38, 48, 110}, true, {255, 255, 255}},
      {"font-base-brown", "DejaVuSans.ttf", {122, 72, 30}},
      {"font-base-orange", "DejaVuSans.ttf", {255, 140, 26}},
      {"font-base-black", "DejaVuSans.ttf", {20, 20, 20}},
      {"font-bold-brown", "DejaVuSans-Bold.ttf", {122, 72, 30}},
  };
  return table;
}

// The result points into the static table of looks, so it stays valid for the whole run and must
// not be freed. An unknown or differently cased name gives null.
const FontLook* FontMaker::look(const std::string& material) {
  for (const FontLook& l : looks())
    if (l.material == material) return &l;
  return nullptr;
}

// Gives 169 codes. The space (32) is left out because glyphCoverage rejects a character without
// ink, which would fail the whole atlas.
std::vector<char32_t> FontMaker::characters() {
  std::vector<char32_t> codes;
  for (char32_t c = 33; c <= 126; ++c) codes.push_back(c);
  codes.push_back(0x0401);                                   // Ё
  for (char32_t c = 0x0410; c <= 0x044F; ++c) codes.push_back(c);  // А..я
  codes.push_back(0x0451);                                   // ё
  for (char32_t c : {0x00AB, 0x00BB, 0x2013, 0x2014, 0x201C, 0x201D, 0x201E, 0x2026, 0x2116}) codes.push_back(c);
  return codes;
}

std::string FontMaker::pictureName(char32_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "font-%04u.png", static_cast<unsigned>(code));
  return text;
}

std::optional<Atlas> FontMaker::make(const FontLook& look, const std::string& fontDir, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return std::nullopt;
  }
  // The line of the base font fixes every material's height and baseline.
  FontPtr base = openFont(fontDir + "/DejaVuSans.ttf", error);
  if (!base) return std::nullopt;
  FontPtr font = openFont(fontDir + "/" + look.fontFile, error);
  if (!font) return std::nullopt;
  // SDL_ttf reports the descent as a negative number, so subtracting adds it: 84 and -22 give a
  // line of 106.
  const int lineHeight = TTF_FontAscent(base.get()) - TTF_FontDescent(base.get());
  const int baseline = TTF_FontAscent(base.get());

  AtlasPacker packer;
  packer.keepWidths(true);
  for (char32_t code : characters()) {
    std::vector<std::uint8_t> coverage;
    int width = 0;
    if (!glyphCoverage(font.get(), code, lineHeight, baseline, coverage, width, error) ||
        !packer.add(pictureName(code), glyphPicture(look, coverage, width, lineHeight), error)) {
      error = look.material + ": " + error;
      return std::nullopt;
    }
  }
  return packer.pack(error);
}

}  // namespace tools
