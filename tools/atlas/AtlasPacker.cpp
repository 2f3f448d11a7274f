#include "tools/atlas/AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <tuple>

namespace tools {

namespace {

struct Rect {
  int x, y, w, h;
};

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Free space of one texture as maximal rectangles; each placement takes the
// free rectangle that leaves the shortest side over (and then the longest).
class FreeSpace {
 public:
  FreeSpace(int w, int h, int border) { free_.push_back({border, border, w - border, h - border}); }

  // Where a w by h block goes, trying it upright and turned; false when it fits nowhere.
  bool find(int w, int h, bool& turned, Rect& where) const {
    std::pair<int, int> best{INT_MAX, INT_MAX};
    bool found = false;
    for (const Rect& f : free_) {
      for (int turn = 0; turn < 2; ++turn) {
        const int bw = turn ? h : w, bh = turn ? w : h;
        if (bw > f.w || bh > f.h) continue;
        const int dx = f.w - bw, dy = f.h - bh;
        const std::pair<int, int> score{std::min(dx, dy), std::max(dx, dy)};
        if (score < best) {
          best = score;
          where = {f.x, f.y, bw, bh};
          turned = turn == 1;
          found = true;
        }
      }
    }
    return found;
  }

  void take(const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_.clear();
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (std::size_t j = 0; j < next.size() && !inside; ++j) {
        if (i == j || !contains(next[j], next[i])) continue;
        // Of two equal rectangles keep the first.
        inside = !contains(next[i], next[j]) || j < i;
      }
      if (!inside) free_.push_back(next[i]);
    }
  }

 private:
  std::vector<Rect> free_;
};

Rect visibleBounds(const Image& image) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.alpha(x, y) == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  // A picture with nothing visible keeps its whole size rather than vanishing.
  if (x1 < 0) return {0, 0, image.width, image.height};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Transparent pixels beside visible ones take the visible neighbours' colour
// (still fully transparent), so that filtering at a picture's edge blends with
// its own colour instead of darkening towards black. The padding keeps two
// pictures from sharing such a pixel.
void bleedColour(Image& image) {
  const Image source = image;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (source.alpha(x, y) != 0) continue;
      int sum[3] = {0, 0, 0}, weight = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          const std::uint8_t* n = source.pixel(nx, ny);
          for (int c = 0; c < 3; ++c) sum[c] += n[c] * n[3];
          weight += n[3];
        }
      if (weight == 0) continue;
      std::uint8_t* p = image.pixel(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((sum[c] + weight / 2) / weight);
    }
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v == 0 ? 0.0 : v);  // no "-0"
  return text;
}

// Built by appending: GCC 12 misreads "literal" + std::string in optimised builds.
std::string pair(double a, double b) {
  std::string out = "{";
  out += number(a);
  out += ',';
  out += number(b);
  out += '}';
  return out;
}
std::string rect(double x, double y, double w, double h) {
  std::string out = "{";
  out += pair(x, y);
  out += ',';
  out += pair(w, h);
  out += '}';
  return out;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool AtlasPacker::add(std::string name, Image image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "picture " + name + " is empty";
    return false;
  }
  for (const Input& in : inputs_) {
    if (in.name == name) {
      error = "picture " + name + " is given twice";
      return false;
    }
  }
  inputs_.push_back({std::move(name), std::move(image)});
  return true;
}

std::optional<Atlas> AtlasPacker::pack(std::string& error) const {
  struct Piece {
    const Input* input;
    Rect visible;
  };
  std::vector<Piece> pieces;
  long long area = 0;
  for (const Input& in : inputs_) {
    Piece p{&in, visibleBounds(in.image)};
    if (keepWidths_) {
      p.visible.x = 0;
      p.visible.w = in.image.width;
    }
    area += static_cast<long long>(p.visible.w + padding_) * (p.visible.h + padding_);
    pieces.push_back(p);
  }
  // Large pieces first; the name settles ties so that every run packs the same.
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    const int la = std::max(a.visible.w, a.visible.h), lb = std::max(b.visible.w, b.visible.h);
    return std::make_tuple(-la, -a.visible.w * a.visible.h, a.input->name) <
           std::make_tuple(-lb, -b.visible.w * b.visible.h, b.input->name);
  });

  // Texture sizes in powers of two, smallest area first, then the squarer one.
  std::vector<std::pair<int, int>> sizes;
  for (int w = 16; w <= maxSize_; w *= 2)
    for (int h = 16; h <= maxSize_; h *= 2)
      if (static_cast<long long>(w) * h >= area) sizes.push_back({w, h});
  std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
    return std::make_tuple(static_cast<long long>(a.first) * a.second, std::abs(a.first - a.second), -a.first) <
           std::make_tuple(static_cast<long long>(b.first) * b.second, std::abs(b.first - b.second), -b.first);
  });

  for (auto [tw, th] : sizes) {
    FreeSpace space(tw, th, padding_);
    Atlas atlas;
    bool fits = true;
    int usedW = 0, usedH = 0;  // each block takes its padding on its right and lower side
    for (const Piece& p : pieces) {
      bool turned = false;
      Rect where{};
      if (!space.find(p.visible.w + padding_, p.visible.h + padding_, turned, where)) {
        fits = false;
        break;
      }
      space.take(where);
      usedW = std::max(usedW, where.x + where.w);
      usedH = std::max(usedH, where.y + where.h);
      AtlasEntry e;
      e.name = p.input->name;
      e.sourceWidth = p.input->image.width;
      e.sourceHeight = p.input->image.height;
      e.trimX = p.visible.x;
      e.trimY = p.visible.y;
      e.width = p.visible.w;
      e.height = p.visible.h;
      e.x = where.x;
      e.y = where.y;
      e.rotated = turned;
      atlas.entries.push_back(e);
    }
    if (!fits) continue;

    // Cut to the used extent: the padding past the last parts stays, as the
    // border before the first ones, so that no part touches the texture's
    // edge (an edge part would lose the renderer's rectangle copy). What lies
    // beyond would only be transparent texels held in memory.
    atlas.texture = Image(std::min(tw, std::max(usedW, 1)), std::min(th, std::max(usedH, 1)));
    // With room for it, a ring of one pixel around each part repeats what lies
    // beyond the part in its picture: its transparent surroundings where it was
    // trimmed, its own edge pixels at the picture's border, as if the picture
    // were a texture of its own. A picture that fills the screen then keeps its
    // edges opaque under filtering instead of fading towards the clear colour.
    const int ring = padding_ >= 2 ? 1 : 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Image& src = pieces[i].input->image;
      const AtlasEntry& e = atlas.entries[i];
      for (int y = -ring; y < e.height + ring; ++y) {
        for (int x = -ring; x < e.width + ring; ++x) {
          const std::uint8_t* from = src.pixel(std::clamp(e.trimX + x, 0, src.width - 1),
                                               std::clamp(e.trimY + y, 0, src.height - 1));
          // Turned clockwise: the picture's bottom-left corner lands top-left.
          std::uint8_t* to = e.rotated ? atlas.texture.pixel(e.x + e.height - 1 - y, e.y + x)
                                       : atlas.texture.pixel(e.x + x, e.y + y);
          std::copy(from, from + 4, to);
        }
      }
    }
    bleedColour(atlas.texture);
    std::sort(atlas.entries.begin(), atlas.entries.end(),
              [](const AtlasEntry& a, const AtlasEntry& b) { return a.name < b.name; });
    return atlas;
  }
  error = "the pictures do not fit into " + std::to_string(maxSize_) + " by " + std::to_string(maxSize_) + " pixels";
  return std::nullopt;
}

std::string AtlasPacker::plist(const Atlas& atlas, const std::string& textureFileName) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n"
      "  <key>frames</key>\n"
      "  <dict>\n";
  for (const AtlasEntry& e : atlas.entries) {
    const int tw = e.rotated ? e.height : e.width, th = e.rotated ? e.width : e.height;
    auto line = [&out](const char* key, const std::string& value) {
      out += "      <key>" + std::string(key) + "</key>\n      <string>" + value + "</string>\n";
    };
    auto flag = [&out](const char* key, bool value) {
      out += "      <key>" + std::string(key) + "</key>\n      <" + (value ? "true" : "false") + "/>\n";
    };
    out += "    <key>" + escaped(e.name) + "</key>\n    <dict>\n";
    line("spriteColorRect", rect(e.trimX, e.trimY, e.width, e.height));
    line("spriteOffset", pair(e.offsetX(), e.offsetY()));
    line("spriteSize", pair(e.width, e.height));
    line("spriteSourceSize", pair(e.sourceWidth, e.sourceHeight));
    flag("spriteTrimmed", e.trimmed());
    line("textureRect", rect(e.x, e.y, tw, th));
    flag("textureRotated", e.rotated);
    out += "    </dict>\n";
  }
  out +=
      "  </dict>\n"
      "  <key>metadata</key>\n"
      "  <dict>\n"
      "    <key>size</key>\n    <string>" +
      pair(atlas.texture.width, atlas.texture.height) +
      "</string>\n"
      "    <key>textureFileName</key>\n    <string>" +
      escaped(textureFileName) +
      "</string>\n"
      "  </dict>\n"
      "</dict>\n"
      "</plist>\n";
  return out;
}

bool AtlasPacker::write(const Atlas& atlas, const std::filesystem::path& png, const std::filesystem::path& plistPath,
                        std::string& error) {
  std::error_code ec;
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
  if (plistPath.has_parent_path()) std::filesystem::create_directories(plistPath.parent_path(), ec);
  if (!savePng(png, atlas.texture, error)) return false;
  std::filesystem::path part = plistPath;
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary);
    file << plist(atlas, png.filename().string());
    if (!file.flush()) {
      error = "cannot write " + plistPath.string();
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, plistPath, ec);
  if (ec) {
    error = "cannot write " + plistPath.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace tools
