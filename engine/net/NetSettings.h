#pragma once
// Network settings of the run: the content server's address, the download
// time limits and the cap on a response body. The executable sets the server
// from --content-server; a "settings.json" in the data folder may give all of
// them. A server given on the command line wins over the file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::net {

class NetSettings {
 public:
  static constexpr double kDefaultConnectTimeout = 5.0;   // seconds
  static constexpr double kDefaultTotalTimeout = 15.0;    // seconds
  static constexpr size_t kDefaultMaxBodyBytes = 16u * 1024u * 1024u;
  static constexpr const char* kFileName = "settings.json";

  // The settings of this process.
  static NetSettings& global();

  // The content server's address as given ("https://host[:port][/path]"), without a
  // trailing "/"; empty when none is set, and then every content download fails.
  const std::string& contentServer() const { return contentServer_; }
  bool hasContentServer() const { return !contentServer_.empty(); }
  // Whether content downloads can start: with no server set, the first call of
  // the run says so once, as information, and every call answers false.
  bool contentDownloads();
  // The same address in its unencrypted form ("https://" becomes "http://").
  std::string contentServerPlain() const;

  // From --content-server; an empty text clears it. Not a web address: logged and ignored.
  void setContentServer(std::string_view address);

  double connectTimeout() const { return connectTimeout_; }
  double totalTimeout() const { return totalTimeout_; }
  size_t maxBodyBytes() const { return maxBodyBytes_; }
  void setConnectTimeout(double seconds);
  void setTotalTimeout(double seconds);
  void setMaxBodyBytes(size_t bytes);

  // Reads "settings.json" from the folder:
  //   {"contentServer": "https://...", "connectTimeoutSeconds": 5,
  //    "totalTimeoutSeconds": 15, "maxBodyBytes": 16777216}
  // Every key is optional. A missing file is no error; a broken file or a bad
  // value is logged and the value keeps its default. Returns whether the file was read.
  bool loadFile(const std::filesystem::path& dataFolder);

  // Back to the defaults with no server (tests).
  void reset();

 private:
  bool applyServer(std::string_view address, std::string_view source);

  std::string contentServer_;
  bool serverFromCommandLine_ = false;
  bool noServerSaid_ = false;
  double connectTimeout_ = kDefaultConnectTimeout;
  double totalTimeout_ = kDefaultTotalTimeout;
  size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

// True for "http://..." and "https://..." addresses (scheme case-insensitive).
bool isWebAddress(std::string_view address);

}  // namespace engine::net
