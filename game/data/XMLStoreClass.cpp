/*
 * Reads, writes and downloads the raw bytes behind the typed templates of the header, and converts
 * text to and from the scrambled form. Saving goes through writeStored(), which reports failures
 * as StoreSaveError, while loading returns nothing on failure. Packaged texts are looked up
 * through the current world's content, or the default roots without a world. A download borrows a
 * component of the scene as its host and ends with either the answer or the loss of that host.
 */
#include "game/data/XMLStoreClass.h"

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Base64.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "engine/net/HttpClient.h"

namespace game {

std::string XMLStoreClass::getPath() {
  std::string dir = engine::io::dataDir().string();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string XMLStoreClass::toAsciiBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // One "?" per character: skip the continuation bytes of a well-formed
    // sequence; a stray byte counts as a character of its own.
    size_t len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t k = 1;
    while (k < len && i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80) ++k;
    if (k != len) k = 1;
    out += '?';
    i += k;
  }
  return out;
}

std::string XMLStoreClass::GetBase64(std::string_view text) { return engine::io::base64Encode(toAsciiBytes(text)); }

std::optional<std::string> XMLStoreClass::Base64ToString(std::string_view base64) {
  auto bytes = engine::io::base64Decode(base64);
  if (!bytes) return std::nullopt;
  for (char& c : *bytes)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return bytes;
}

std::string XMLStoreClass::EncodeString(std::string_view text) {
  const std::string ascii = toAsciiBytes(text);
  std::string mixed;
  mixed.reserve(ascii.size() * 2);
  auto& rnd = engine::Random::global();
  for (char c : ascii) {
    // "AB" becomes A, filler, B, filler. DecodeString() skips the fillers, so their values do not
    // matter, and encoding one text twice may give different results.
    mixed += c;
    mixed += static_cast<char>(rnd.rangeInt(0, 128));
  }
  return engine::io::base64Encode(mixed);
}

std::optional<std::string> XMLStoreClass::DecodeString(std::string_view scrambled) {
  auto bytes = engine::io::base64Decode(scrambled);
  if (!bytes) return std::nullopt;
  std::string out;
  out.reserve(bytes->size() / 2);
  // A trailing byte without its partner is ignored: 5 bytes give 2 characters.
  const size_t n = bytes->size() / 2;  // half the length, rounded down
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>((*bytes)[2 * i]);
    out += c > 127 ? '?' : static_cast<char>(c);
  }
  return out;
}

std::string XMLStoreClass::resourceName(const std::string& fileName) {
  // "a.b.xml" gives "xml/a"; a name without a dot is used whole.
  const auto dot = fileName.find('.');
  return "xml/" + (dot == std::string::npos ? fileName : fileName.substr(0, dot));
}

void XMLStoreClass::deleteFile(const std::string& fileName) {
  const auto path = filePath(fileName);
  std::string error;
  if (!engine::io::removeFile(path, &error)) throw StoreSaveError(path.string(), error);
}

void XMLStoreClass::writeStored(const std::string& fileName, const std::function<std::string()>& makeBytes) {
  const auto path = filePath(fileName);
  std::string bytes;
  // The bytes are made before the disk is touched, so a record that fails to serialize leaves the
  // stored file as it was.
  try {
    bytes = makeBytes();
  } catch (const std::exception& e) {
    throw StoreSaveError(path.string(), e.what());
  }
  engine::io::ensureDataDir();
  std::string error;
  if (!engine::io::writeFileAtomic(path, bytes, &error)) throw StoreSaveError(path.string(), error);
}

std::optional<std::string> XMLStoreClass::readStored(const std::string& fileName) {
  return engine::io::readFile(filePath(fileName));
}

std::optional<std::string> XMLStoreClass::readStoredOrSetAside(const std::string& fileName) {
  const auto path = filePath(fileName);
  std::string why;
  auto bytes = engine::io::readFile(path, &why);
  // A failed read is logged only when something unreadable stands at the path; otherwise the empty
  // result is returned quietly.
  if (bytes || !engine::io::isUnreadable(path)) return bytes;
  if (auto kept = engine::io::setAside(path, kKeptBadFiles))
    engine::log::error(fileName + " cannot be read (" + why + "); kept as " + kept->filename().string());
  else
    engine::log::error(fileName + " cannot be read (" + why + ") and cannot be moved aside");
  return std::nullopt;
}

std::optional<uintmax_t> XMLStoreClass::storedSizeOver(const std::string& fileName, uintmax_t maxBytes) {
  const auto path = filePath(fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // The limit itself is allowed: with maxBytes 100, a size of 100 gives nothing and 101 gives 101.
  // A failed size query also gives nothing.
  if (ec || size <= maxBytes) return std::nullopt;
  return size;
}

std::optional<std::string> XMLStoreClass::readResourceText(const std::string& fileName) {
  const std::string base = resourceName(fileName);
  engine::World* world = engine::World::current();
  engine::Content fallback(engine::Content::defaultRoots());
  const engine::Content& content = world ? world->content() : fallback;
  // For the base "xml/a" this tries "xml/a.xml", "xml/a.txt", then "xml/a", and the first that can
  // be read wins.
  for (const char* ext : {".xml", ".txt", ""}) {
    if (auto text = content.readText(base + ext)) return text;
  }
  return std::nullopt;
}

engine::Component* XMLStoreClass::GetRoot() {
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  if (engine::Object* cam = world->mainCamera()) {
    if (!cam->components().empty()) return cam->components().front().get();
    for (engine::Object* child : cam->children())
      if (!child->components().empty()) return child->components().front().get();
  }
  // The component found may stand anywhere on its object, so the object's first one is preferred,
  // as for the camera.
  if (engine::Component* any = world->findComponent<engine::Component>()) {
    const engine::Object& owner = any->object();
    if (!owner.components().empty()) return owner.components().front().get();
    return any;
  }
  return nullptr;
}

void XMLStoreClass::startDownload(const std::string& url, std::function<void(const std::string*)> done) {
  engine::Component* host = GetRoot();
  engine::World* world = engine::World::current();
  if (!host || !world) {
    engine::log::error("Load From Url=" + url + ": no component in the scene to host the download");
    // Called before startDownload() returns, so callers must have their state ready beforehand.
    done(nullptr);
    return;
  }
  engine::log::debug(host->object().name());
  engine::log::info("Load From Url=" + url);

  // One download: whichever comes first, the answer or the loss of its host,
  // ends it, and the caller hears of it exactly once.
  struct Download {
    engine::Handle<engine::Component> host;
    std::function<void(const std::string*)> done;
    engine::World::HookId watch = 0;
    engine::net::HttpClient::RequestId request = 0;
    bool ended = false;
  };
  // Shared by the two callbacks below, which need the ids that are filled in only once the
  // callbacks have been registered.
  auto d = std::make_shared<Download>();
  d->host = engine::Handle<engine::Component>(host);
  d->done = std::move(done);
  auto& http = world->service<engine::net::HttpClient>();
  d->request = http.getText(url, [d, world](const engine::net::HttpResult& r) {
    // A late answer, after the host was lost, must not reach the caller again.
    if (d->ended) return;
    d->ended = true;
    world->removeHook(d->watch);
    if (!r.ok) {
      engine::log::error(r.error.empty() ? "download failed: " + r.url : r.error);
      d->done(nullptr);
      return;
    }
    engine::log::info("Load From URL done");
    // The pointer leads into the HTTP result, so `done` has to read or copy the body during this
    // call.
    d->done(&r.body);
  });
  // The host goes with its scene: the transfer is dropped and reported as failed,
  // so the caller falls back at once instead of waiting for an answer nobody takes.
  d->watch = world->addHook(engine::Phase::Input, [d, world, url](double) {
    if (d->ended || d->host) return;
    // Set ahead of cancel(), so an answer delivered during the cancel would be ignored.
    d->ended = true;
    world->removeHook(d->watch);
    world->service<engine::net::HttpClient>().cancel(d->request);
    engine::log::warning("Load From Url=" + url + ": the scene hosting the download went away before the answer");
    d->done(nullptr);
  });
}

}  // namespace game
