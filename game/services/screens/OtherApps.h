#pragma once
// The list of the maker's other apps with one icon per app, for the
// other-apps screen. The list is "other-apps.xml" on the content server,
// downloaded when no load has completed within the last hour of running time
// and otherwise read from the copy in the data folder, which every completed
// load rewrites. Without a download and without a copy the built-in list is
// used (and written as the copy). Icons are PNG pictures from the same server
// folder, kept as files in the data folder and used from there while the last
// load is less than an hour old, or when their download fails.
//
// Loading is asynchronous: the caller gets the list and the icons through one
// callback once every icon has been dealt with. The transfers are hosted by
// the root component.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/XMLStoreClass.h"

namespace engine {
class Texture;
class World;
}  // namespace engine

namespace game {

// One app of the list. Every field is absent until set.
struct RecordAppsData {
  static constexpr const char* kXmlName = "RecordAppsData";
  std::optional<std::string> app_id;
  std::optional<std::string> app_name;
  std::optional<std::string> icon_url;    // a name in the server folder, or a whole web address
  std::optional<std::string> about;       // one line
  std::optional<std::string> appstore;    // kept in the file; the screen does not use it
  std::optional<std::string> googleplay;  // the store page the screen opens

  template <class V>
  void fields(V& v) {
    v("app_id", app_id);
    v("app_name", app_name);
    v("icon_url", icon_url);
    v("about", about);
    v("appstore", appstore);
    v("googleplay", googleplay);
  }
};

struct RecordApps {
  static constexpr const char* kXmlName = "RecordApps";
  std::optional<std::vector<RecordAppsData>> apps;

  // The built-in list: three apps of the maker.
  static const std::vector<RecordAppsData>& appsLocal();
  size_t size() const { return apps ? apps->size() : 0; }

  template <class V>
  void fields(V& v) {
    v("apps", apps);
  }
};

class OtherApps : public XMLStoreClass, public std::enable_shared_from_this<OtherApps> {
 public:
  using IconTextures = std::vector<std::shared_ptr<engine::Texture>>;
  using Callback = std::function<void(const RecordApps& apps, const IconTextures& icons)>;

  static constexpr double MAX_URL_DELAY = 3600.0;  // seconds a completed load stays fresh
  static constexpr const char* fileNameLocal = "other-apps.xml";
  static constexpr const char* fileNameUrl = "other-apps.xml";
  // A downloaded list larger than this is refused; a real list is a few kilobytes.
  static constexpr size_t kMaxListBytes = size_t{1} << 20;
  // Apps kept of a list; the rest are dropped.
  static constexpr size_t kMaxApps = 1000;
  // A copy larger than this is set aside unread. It is more than the copy of
  // any list within kMaxListBytes can be: the writer turns a byte of text into
  // at most five ("&" of a CDATA section as "&amp;", a control character as
  // "&#01;"), and lays each app out on lines of its own, well within 1 KiB of
  // layout an app.
  static constexpr uintmax_t kMaxCopyBytes = 5 * kMaxListBytes + kMaxApps * 1024 + 4096;
  // An icon (a download or its file) larger than this is refused; a real one is a few kilobytes.
  static constexpr size_t kMaxIconBytes = size_t{512} << 10;
  // Icon downloads under way at once; the others wait their turn in list order.
  static constexpr int kMaxIconTransfers = 4;

  // The content server's address followed by "/other-apps/".
  static std::string urlPrefix();

  // The current store instance; null until GetApps, dropped by ClearApps.
  static std::shared_ptr<OtherApps> otherApps;
  // Running time (seconds) at which the last load completed; -1 before any.
  static double lastURLTime;

  RecordApps recordApps;
  IconTextures iconTextures;  // one per entry, same index; null where no icon is available
  Callback onComplete;
  bool ready = false;  // a load of this instance has completed
  int count = 0;       // icons of the current load dealt with so far

  // The list at once when this run's instance is ready and fresh, else a new load.
  static void GetApps(Callback callback);
  // Drops the store instance. A load still running completes on it and still calls back.
  static void ClearApps();

  void Load(Callback callback);
  bool IsReady() const { return ready; }
  const RecordApps& getApps() const { return recordApps; }
  const IconTextures& getTextures() const { return iconTextures; }

  // ---- Steps of a load --------------------------------------------------------
  void loadFromURL();
  void onLoadFromUrlComplete(std::optional<RecordApps> result);
  // The copy in the data folder (one past kMaxCopyBytes is set aside unread);
  // else the built-in list, written as the copy.
  static RecordApps loadFromLocal();
  // The list in an XML text, its first kMaxApps apps (the rest dropped with one
  // line); nothing when the text is no list.
  static std::optional<RecordApps> ReadList(std::string_view bytes);
  // Writes the copy; a failed write is logged. True when written.
  static bool save(const RecordApps& apps);
  // Deals with the icons in list order, at most kMaxIconTransfers downloads at a time.
  void LoadIcons();
  void LoadTexture(const std::string& address, int i);
  // The picture in a file; null when the file is missing, too large or holds no
  // picture within the size allowed (these two logged).
  static std::shared_ptr<engine::Texture> LoadTextureFromLocal(const std::string& path);
  void onLoadTextureFromUrlComplete(std::shared_ptr<engine::Texture> picture, int i);
  // Writes the picture as PNG (the bytes it came as, when it came as PNG bytes),
  // replacing the file through a temporary one, so that a failure (logged)
  // leaves no file of its own. True when written.
  static bool SaveTexture(const engine::Texture& picture, const std::string& path);
  void onLoadTextureComplete(std::shared_ptr<engine::Texture> picture, int i);

  // ---- Names ----------------------------------------------------------------
  // Where an icon is downloaded from: the name itself when it is a web address,
  // else the server folder followed by the name.
  static std::string IconAddress(const std::string& iconUrl);
  // The icon name as a plain file name of the data folder: only letters,
  // digits, ".", "_" and "-" are kept (anything else becomes "_") and no ".."
  // remains, so a downloaded name never reaches outside the folder. Empty for
  // an empty name.
  static std::string IconFileName(const std::string& iconUrl);
  // The icon file of an entry (data folder, safe name, ".png"); empty when the entry names no icon.
  static std::string IconPath(const RecordAppsData& app);
  // Whether a file name of the data folder is one that IconPath makes.
  static bool IsIconFile(std::string_view fileName);

  // Forgets the instance and the time of the last load.
  static void ResetForTests();

 private:
  // The root's world (the root is made when missing); null without any world.
  static engine::World* hostWorld();
  double now() const;
  // Starts the next icons of the list while fewer than kMaxIconTransfers are downloading.
  void startIcons();
  // The icon in downloaded bytes; null (logged once) when they are refused or no picture.
  static std::shared_ptr<engine::Texture> iconFromBytes(std::string_view bytes, const std::string& from);

  size_t nextIcon_ = 0;                                    // the next entry whose icon is dealt with
  int iconTransfers_ = 0;                                  // icon downloads under way
  std::vector<std::shared_ptr<engine::Texture>> fileIcons_;  // each entry's file read before its download
};

}  // namespace game
