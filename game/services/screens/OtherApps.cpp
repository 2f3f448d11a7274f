/*
 * Fetches an XML list of apps and an icon for each, and hands both to a callback, falling back to
 * files on disk and then to a built-in list. GetApps answers from memory while the last load is
 * young; otherwise Load takes the list from disk or the network, and LoadIcons starts a limited
 * number of icon downloads. Each entry reports to onLoadTextureComplete, and the last report saves
 * the list, runs the callback and stamps lastURLTime. That stamp is shared by all instances and
 * decides for both list and icons whether stored data will do. Download callbacks own a reference
 * to their instance, so a running load outlives ClearApps.
 */
#include "game/services/screens/OtherApps.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/io/Xml.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSettings.h"
#include "engine/render/Texture.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/ROOT.h"

namespace game {

std::shared_ptr<OtherApps> OtherApps::otherApps;
// World time at which the last load completed, wherever its list came from; -1 before the first.
// It is static so that it outlives the instance that set it.
double OtherApps::lastURLTime = -1;

namespace {

// Makes a built-in entry. The icon is a bare name, so IconAddress looks for it under the content
// server's folder.
RecordAppsData app(const char* id, const char* name, const char* about, const char* icon) {
  RecordAppsData a;
  a.app_id = id;
  a.app_name = name;
  a.about = about;
  a.icon_url = icon;
  a.appstore = std::string("https://apps.example.com/ios/") + id;
  a.googleplay = std::string("https://apps.example.com/android/") + id;
  return a;
}

// ASCII only and independent of the locale: the bytes of a Cyrillic letter count as neither.
bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A text from the server as a log line shows it: at most its first 200 bytes,
// cut where a character begins.
std::string shown(std::string_view text) {
  constexpr size_t kShown = 200;
  if (text.size() <= kShown) return std::string(text);
  // UTF-8 continuation bytes have the form 10xxxxxx. If a two-byte character fills bytes 199 and
  // 200, text[200] is such a byte, so the cut moves back to 199 and the whole character is left
  // out.
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// The two modes differ only when the age equals the limit exactly: the list still counts as fresh
// then (strict is false), a stored icon does not (strict is true).
bool fresh(double lastTime, double now, bool strict) {
  const double age = now - lastTime;
  return strict ? age < OtherApps::MAX_URL_DELAY : age <= OtherApps::MAX_URL_DELAY;
}

}  // namespace

const std::vector<RecordAppsData>& RecordApps::appsLocal() {
  static const std::vector<RecordAppsData> list = {
      app("reri.Pompolini.lesovichok", "Лесные тропинки",
          "Прогулка по лесу с загадками и весёлыми зверятами", "icon-forest"),
      app("reri.Pompolini.morskoy", "Морское путешествие",
          "Плывём к далёким островам, собираем ракушки и находим клады", "icon-sea"),
      app("reri.Pompolini.kosmos", "Космические друзья",
          "Полёт к звёздам: строим ракету и знакомимся с планетами", "icon-space"),
  };
  return list;
}

// ---- Names ----------------------------------------------------------------------

std::string OtherApps::urlPrefix() { return engine::net::NetSettings::global().contentServer() + "/other-apps/"; }

// A full web address is used as it stands; a bare name such as "icon-sea" is put behind
// urlPrefix().
std::string OtherApps::IconAddress(const std::string& iconUrl) {
  if (iconUrl.find("http://") != std::string::npos || iconUrl.find("https://") != std::string::npos) return iconUrl;
  return urlPrefix() + iconUrl;
}

std::string OtherApps::IconFileName(const std::string& iconUrl) {
  std::string name;
  name.reserve(iconUrl.size());
  for (char c : iconUrl) name += (isLetterOrDigit(c) || c == '.' || c == '_' || c == '-') ? c : '_';
  // "a..b" keeps its length but can never climb out of the folder.
  for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at)) name[at] = '_';
  return name;
}

// An empty result means the entry names no icon; LoadTexture tests for it. The ending is added in
// every other case, so "a.png" is stored as "a.png.png".
std::string OtherApps::IconPath(const RecordAppsData& entry) {
  if (!entry.icon_url || entry.icon_url->empty()) return {};
  return filePath(IconFileName(*entry.icon_url) + ".png").string();
}

// Accepts just the names IconPath can produce: "icon-sea.png" passes, while "icon sea.png" fails
// because its stem would have been stored as "icon_sea". The bare ending ".png" fails on length.
bool OtherApps::IsIconFile(std::string_view fileName) {
  constexpr std::string_view kPng = ".png";
  if (fileName.size() <= kPng.size() || fileName.substr(fileName.size() - kPng.size()) != kPng) return false;
  const std::string stem(fileName.substr(0, fileName.size() - kPng.size()));
  return IconFileName(stem) == stem;
}

// ---- The store instance -------------------------------------------------------------

engine::World* OtherApps::hostWorld() {
  // Asks for a root first, so that downloads have an object to be tied to; without one the current
  // world serves, which may be null. Callers must test the result.
  if (!ROOT::Instance) ObjBase::initROOT();
  if (ROOT* root = ROOT::Instance.get()) return &root->world();
  return engine::World::current();
}

double OtherApps::now() const {
  engine::World* world = hostWorld();
  return world ? world->time() : 0.0;
}

void OtherApps::GetApps(Callback callback) {
  if (!otherApps) otherApps = std::make_shared<OtherApps>();
  // This local reference keeps the instance, and the list and textures passed by reference, alive
  // even if the callback calls ClearApps.
  std::shared_ptr<OtherApps> store = otherApps;
  if (store->ready && lastURLTime > 0 && fresh(lastURLTime, store->now(), false)) {
    if (callback) callback(store->recordApps, store->iconTextures);
    return;
  }
  store->Load(std::move(callback));
}

// Drops only the shared reference. lastURLTime stays, so a new instance made soon after reads the
// stored list instead of downloading it.
void OtherApps::ClearApps() { otherApps.reset(); }

void OtherApps::ResetForTests() {
  otherApps.reset();
  // Without this the next Load could still take the stored list as fresh.
  lastURLTime = -1;
}

void OtherApps::Load(Callback callback) {
  // One callback is held at a time, the one given last.
  onComplete = std::move(callback);
  if (lastURLTime >= 0 && fresh(lastURLTime, now(), false)) {
    recordApps = loadFromLocal();
    LoadIcons();
  } else {
    loadFromURL();
  }
}

// ---- The list -----------------------------------------------------------------------

void OtherApps::loadFromURL() {
  if (!engine::net::NetSettings::global().contentDownloads()) {
    recordApps = loadFromLocal();
    LoadIcons();
    return;
  }
  engine::World* world = hostWorld();
  if (!world || !ROOT::Instance) {
    engine::log::error("OtherApps: no root to host the download of the list");
    recordApps = loadFromLocal();
    LoadIcons();
    return;
  }
  const std::string url = urlPrefix() + fileNameUrl;
  engine::log::info("OtherApps: Load From Url=" + url);
  engine::Handle<ROOT> host(ROOT::Instance.get());
  std::shared_ptr<OtherApps> self = shared_from_this();
  engine::net::HttpOptions limits;
  // The smaller of the list's own cap and the general limit applies.
  limits.maxBodyBytes = std::min(kMaxListBytes, engine::net::NetSettings::global().maxBodyBytes());
  // A failed transfer falls back here; a body that arrives but is no valid list gives nullopt and
  // falls back in onLoadFromUrlComplete.
  auto done = [self, host](const engine::net::HttpResult& r) {
    if (!host) return;  // the root went with its world; so does the transfer
    if (!r.ok) {
      engine::log::warning("OtherApps: the list did not download: " + shown(r.error.empty() ? r.url : r.error));
      self->recordApps = loadFromLocal();
      self->LoadIcons();
      return;
    }
    engine::log::info("www: " + shown(r.body) + " (" + std::to_string(r.body.size()) + " bytes)");
    std::optional<RecordApps> result = ReadList(r.body);
    engine::log::info("res: " + (result ? std::to_string(result->size()) + " apps" : std::string("null")));
    self->onLoadFromUrlComplete(std::move(result));
  };
  world->service<engine::net::HttpClient>().getText(url, std::move(done), limits);
}

void OtherApps::onLoadFromUrlComplete(std::optional<RecordApps> result) {
  recordApps = result ? std::move(*result) : loadFromLocal();
  LoadIcons();
}

// Returns nullopt for text that is not XML, a wrong root element or an entry that cannot be read,
// so a list is never half accepted. A right root without "apps" is a valid list with no entries.
std::optional<RecordApps> OtherApps::ReadList(std::string_view bytes) {
  pugi::xml_document doc;
  if (!engine::io::parseXml(doc, engine::io::stripBom(bytes))) return std::nullopt;
  const pugi::xml_node root = doc.document_element();
  if (!root || xml::rootName<RecordApps>() != root.name()) return std::nullopt;
  RecordApps list;
  const pugi::xml_node apps = root.child("apps");
  if (!apps) return list;
  list.apps.emplace();
  size_t dropped = 0;
  for (pugi::xml_node e = apps.child(RecordAppsData::kXmlName); e; e = e.next_sibling(RecordAppsData::kXmlName)) {
    // Entries past the cap are counted but not parsed, so a bad one there does not reject the
    // list. With kMaxApps + 3 entries, dropped ends at 3.
    if (list.apps->size() == kMaxApps) {
      ++dropped;
      continue;
    }
    RecordAppsData app;
    if (!xml::readValue(e, app)) return std::nullopt;
    list.apps->push_back(std::move(app));
  }
  if (dropped > 0)
    engine::log::warning("OtherApps: the list holds " + std::to_string(kMaxApps + dropped) + " apps; the first " +
                         std::to_string(kMaxApps) + " are kept, " + std::to_string(dropped) + " dropped");
  return list;
}

RecordApps OtherApps::loadFromLocal() {
  // The size is tested before reading, so an oversized copy is never loaded into memory; it is set
  // aside and the built-in list takes its place.
  if (std::optional<uintmax_t> size = storedSizeOver(fileNameLocal, kMaxCopyBytes)) {
    const auto kept = engine::io::setAside(filePath(fileNameLocal), kKeptBadFiles);
    engine::log::warning(std::string(fileNameLocal) + " holds " + std::to_string(*size) +
                         " bytes, more than any list kept; " +
                         (kept ? "kept as " + kept->filename().string() : std::string("left")) + " unread");
  } else if (std::optional<std::string> bytes = readStoredOrSetAside(fileNameLocal)) {
    if (std::optional<RecordApps> copy = ReadList(*bytes)) return std::move(*copy);
  }
  // Reached when the stored copy is absent, too large, unreadable or not a valid list. The
  // built-in list is written out, so the next call finds a copy; if that write fails, the list is
  // still returned.
  RecordApps builtIn;
  builtIn.apps = RecordApps::appsLocal();
  save(builtIn);
  return builtIn;
}

// Failures are logged and reported as false, not thrown, so a full disk cannot stop a load; both
// callers here carry on without the result.
bool OtherApps::save(const RecordApps& apps) {
  try {
    SaveToXml(&apps, fileNameLocal);
    return true;
  } catch (const StoreSaveError& e) {
    engine::log::error(std::string(e.what()) + ": " + e.cause());
  } catch (const std::exception& e) {
    engine::log::error("Could Not Serialize object to " + filePath(fileNameLocal).string() + ": " + e.what());
  }
  return false;
}

// ---- The icons ----------------------------------------------------------------------

void OtherApps::LoadIcons() {
  const size_t n = recordApps.size();
  // Both vectors get one null slot per entry, so index i means the same entry in the list, the
  // textures and the file icons.
  iconTextures.assign(n, nullptr);
  fileIcons_.assign(n, nullptr);
  // iconTransfers_ is left alone on purpose: downloads begun for an earlier list still hold their
  // slots and give them back as they end.
  count = 0;
  nextIcon_ = 0;
  if (n == 0) {
    // Nothing to wait for: the load completes now.
    onLoadTextureComplete(nullptr, -1);
    return;
  }
  startIcons();
}

void OtherApps::startIcons() {
  // Entries without a download complete within the loop; each download that
  // ends starts the next one. A completion may replace the list: sizes are read anew.
  while (iconTransfers_ < kMaxIconTransfers && nextIcon_ < recordApps.size()) {
    // The index advances before LoadTexture, which may complete at once and run a callback that
    // comes back into this loop; the same entry must not start twice.
    const size_t i = nextIcon_++;
    const std::string name = (*recordApps.apps)[i].icon_url.value_or("");
    LoadTexture(name.empty() ? std::string() : IconAddress(name), static_cast<int>(i));
  }
}

std::shared_ptr<engine::Texture> OtherApps::iconFromBytes(std::string_view bytes, const std::string& from) {
  engine::World* world = hostWorld();
  if (!world) return nullptr;
  std::string why;
  std::shared_ptr<engine::Texture> picture = world->service<engine::Textures>().fromPngBytes(bytes, {}, &why);
  if (!picture) engine::log::warning("OtherApps: " + shown(from) + " is not a picture: " + why);
  return picture;
}

// Each way out reports entry i once, directly or through onLoadTextureFromUrlComplete, because the
// load completes only when the count reaches the list's size. The stored file is read first: while
// fresh it is the answer, later it is the reserve for a failed download.
void OtherApps::LoadTexture(const std::string& address, int i) {
  const RecordAppsData& entry = (*recordApps.apps)[static_cast<size_t>(i)];
  const std::string path = IconPath(entry);
  if (path.empty()) {
    // An entry that names no icon has none; its card shows no picture.
    onLoadTextureComplete(nullptr, i);
    return;
  }
  std::shared_ptr<engine::Texture> local = LoadTextureFromLocal(path);
  if (local && lastURLTime > 0 && fresh(lastURLTime, now(), true)) {
    onLoadTextureComplete(std::move(local), i);
    return;
  }
  // Kept for a download that fails, so that the file is read (and a bad one logged) once.
  fileIcons_[static_cast<size_t>(i)] = std::move(local);
  if (!engine::net::isWebAddress(address)) {
    // An icon of the content server while none is set: only the file can give it.
    onLoadTextureFromUrlComplete(nullptr, i);
    return;
  }
  engine::World* world = hostWorld();
  if (!world || !ROOT::Instance) {
    engine::log::error("OtherApps: no root to host the download of " + shown(address));
    onLoadTextureFromUrlComplete(nullptr, i);
    return;
  }
  engine::Handle<ROOT> host(ROOT::Instance.get());
  std::shared_ptr<OtherApps> self = shared_from_this();
  engine::net::HttpOptions limits;
  limits.maxBodyBytes = std::min(kMaxIconBytes, engine::net::NetSettings::global().maxBodyBytes());
  // The slot is taken before the request goes out and given back first thing in the callback, so a
  // new load started by the completion sees the right number of free slots.
  ++iconTransfers_;
  auto done = [self, host, i](const engine::net::HttpResult& r) {
    if (!host) return;  // the root went with its world; so does the load
    --self->iconTransfers_;
    std::shared_ptr<engine::Texture> picture;
    if (r.ok && !r.body.empty()) {
      // A body that is no picture (an error page, a broken file, a picture too large) is not an icon.
      picture = iconFromBytes(r.body, r.url);
    } else {
      engine::log::warning("OtherApps: the icon " + shown(r.url) + " did not download: " +
                           shown(r.error.empty() ? "no content" : r.error));
    }
    self->onLoadTextureFromUrlComplete(std::move(picture), i);
    // The ended download freed a slot; the next waiting entry takes it.
    self->startIcons();
  };
  world->service<engine::net::HttpClient>().getPicture(address, std::move(done), limits);
}

// A missing file is normal and gives null without a warning; one that is too large, unreadable or
// no picture is logged.
std::shared_ptr<engine::Texture> OtherApps::LoadTextureFromLocal(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  engine::log::info("LoadTextureFromLocal: " + shown(path));
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // If the size cannot be had, the read below goes ahead and reports its own error.
  if (!ec && size > kMaxIconBytes) {
    engine::log::warning("OtherApps: " + shown(path) + " holds " + std::to_string(size) + " bytes, more than an icon (" +
                         std::to_string(kMaxIconBytes) + "); not read");
    return nullptr;
  }
  std::string why;
  std::optional<std::string> bytes = engine::io::readFile(path, &why);
  if (!bytes) {
    engine::log::warning("OtherApps: " + shown(path) + " cannot be read: " + shown(why));
    return nullptr;
  }
  return iconFromBytes(*bytes, path);
}

void OtherApps::onLoadTextureFromUrlComplete(std::shared_ptr<engine::Texture> picture, int i) {
  if (i < 0 || static_cast<size_t>(i) >= recordApps.size()) return;  // a load of a list since replaced
  const std::string path = IconPath((*recordApps.apps)[static_cast<size_t>(i)]);
  // A fresh picture replaces the stored file for later loads; a failed write is only logged and
  // the picture is still used.
  if (picture) {
    SaveTexture(*picture, path);
  } else if (static_cast<size_t>(i) < fileIcons_.size()) {
    picture = std::move(fileIcons_[static_cast<size_t>(i)]);  // the file, read before the download
  } else {
    picture = LoadTextureFromLocal(path);
  }
  // Lets go of the reserve picture also when the download succeeded and it was not needed.
  if (static_cast<size_t>(i) < fileIcons_.size()) fileIcons_[static_cast<size_t>(i)].reset();
  onLoadTextureComplete(std::move(picture), i);
}

bool OtherApps::SaveTexture(const engine::Texture& picture, const std::string& path) {
  std::string error;
  // A downloaded icon is written as the PNG it came as; only a picture made of pixels is encoded.
  std::optional<std::string> encoded;
  if (picture.png().empty()) encoded = engine::io::encodePng(picture.pixels(), &error);
  // Points into the picture or into encoded, so both must live until the write is done. It is null
  // when encoding failed, and error then says why.
  const std::string* png = picture.png().empty() ? (encoded ? &*encoded : nullptr) : &picture.png();
  if (png && engine::io::writeFileAtomic(path, *png, &error)) return true;
  engine::log::error("OtherApps: the icon " + shown(path) + " was not written: " + shown(error));
  return false;
}

// Counts reports and completes the load on the last one. With three entries the first two calls
// leave count at 1 and 2 and return; the third makes it 3 and goes on. An empty list arrives here
// with i = -1 and completes at once.
void OtherApps::onLoadTextureComplete(std::shared_ptr<engine::Texture> picture, int i) {
  const int n = static_cast<int>(recordApps.size());
  if (n > 0) {
    // A report after completion is dropped, so the callback does not run again for the same list.
    if (count >= n) return;
    if (i >= 0 && i < n) iconTextures[static_cast<size_t>(i)] = std::move(picture);
    ++count;
    if (count < n) return;
  }
  ready = true;
  save(recordApps);
  if (onComplete) onComplete(recordApps, iconTextures);
  // Stamped at the very end: while icons load, the previous load's time still stands, so a list
  // downloaded because that time was too old has its icons downloaded anew as well.
  lastURLTime = now();
}

}  // namespace game
