#pragma once
// Base of the stores that keep records as XML files in the data folder,
// either plain or scrambled (Base64 of the ASCII text interleaved with
// random filler bytes). Everything is static; derived stores share it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/DataHooks.h"
#include "game/data/XmlMapping.h"

namespace engine {
class Component;
}

namespace game {

// Thrown when a record cannot be written. what() is
// "Could Not Serialize object to " followed by the path; cause() says why.
class StoreSaveError : public std::runtime_error {
 public:
  StoreSaveError(const std::string& path, std::string cause)
      : std::runtime_error("Could Not Serialize object to " + path), cause_(std::move(cause)) {}
  const std::string& cause() const { return cause_; }

 private:
  std::string cause_;
};

class XMLStoreClass {
 public:
  virtual ~XMLStoreClass() = default;

  // The folder prefix of every stored file: the data folder followed by "/".
  static std::string getPath();
  static std::filesystem::path filePath(const std::string& fileName) { return getPath() + fileName; }

  // Writes the record's XML form (UTF-8 with a byte-order mark) to the file,
  // replacing it whole; with no record, deletes the file. Throws StoreSaveError.
  template <class T>
  static void SaveToXml(const T* record, const std::string& fileName) {
    if (!record) return deleteFile(fileName);
    writeStored(fileName, [&] { return std::string(engine::io::kUtf8Bom) + xml::toXmlText(*record); });
  }

  // The same in the scrambled form.
  template <class T>
  static void SaveToEncrypted(const T* record, const std::string& fileName) {
    if (!record) return deleteFile(fileName);
    writeStored(fileName,
                [&] { return std::string(engine::io::kUtf8Bom) + EncodeString(xml::toXmlText(*record, "utf-16")); });
  }

  // Unreadable stored files kept aside ("NAME.bad", "NAME.bad.2", ...), the oldest dropped.
  static constexpr int kKeptBadFiles = 5;

  // The record in the file; nothing on any failure (missing, unreadable, not XML, another type).
  // Something that stands in the file's place and cannot be read (a folder) is logged and set aside.
  template <class T>
  static std::optional<T> LoadFromXml(const std::string& fileName) {
    auto bytes = readStoredOrSetAside(fileName);
    if (!bytes) return std::nullopt;
    return Deserialize<T>(*bytes, false);
  }

  // The record in a scrambled file; nothing on any failure.
  template <class T>
  static std::optional<T> LoadFromEncrypted(const std::string& fileName) {
    auto bytes = readStoredOrSetAside(fileName);
    if (!bytes) return std::nullopt;
    return Deserialize<T>(*bytes, true);
  }

  // The record in the packaged text resource "xml/" + the file name cut
  // before its first "."; nothing when there is none. A packaged text that is
  // broken or of another type is logged as an error and gives nothing.
  template <class T>
  static std::optional<T> LoadFromResources(const std::string& fileName) {
    auto text = readResourceText(fileName);
    if (!text) return std::nullopt;
    auto record = xml::fromXmlText<T>(*text);
    if (!record) engine::log::error("packaged text " + resourceName(fileName) + " does not hold a " + xml::rootName<T>());
    return record;
  }

  // The file's record, else the packaged one, else `fallback` itself. Saves nothing.
  template <class T>
  static T LoadAndSave(const T& fallback, const std::string& fileName) {
    if (auto r = LoadFromXml<T>(fileName)) return std::move(*r);
    if (auto r = LoadFromResources<T>(fileName)) return std::move(*r);
    return fallback;
  }

  // Downloads the address and calls `done` once, on the main thread, with the
  // record or with nothing (failure logged). The download is hosted by
  // GetRoot()'s component; when that component goes first, the transfer is
  // dropped and `done` is called with nothing.
  template <class T>
  static void LoadFromURL(const std::string& url, std::function<void(std::optional<T>)> done, bool scrambled) {
    startDownload(url, [done = std::move(done), scrambled](const std::string* body) {
      if (!body) return done(std::nullopt);
      done(Deserialize<T>(*body, scrambled));
    });
  }

  // Reads bytes as UTF-8 text (a byte-order mark skipped), unscrambles them
  // when asked, and parses; nothing on any failure.
  template <class T>
  static std::optional<T> Deserialize(std::string_view bytes, bool scrambled) {
    std::string_view text = engine::io::stripBom(bytes);
    if (!scrambled) return xml::fromXmlText<T>(text);
    auto plain = DecodeString(text);
    if (!plain) return std::nullopt;
    return xml::fromXmlText<T>(*plain);
  }

  // The scrambled form of a text: non-ASCII characters become "?", each byte is
  // followed by a random filler byte 0..127, and the whole is Base64-encoded.
  static std::string EncodeString(std::string_view text);
  // The plain text of a scrambled text; nothing when it is not Base64.
  static std::optional<std::string> DecodeString(std::string_view scrambled);
  // Base64 of the text, one byte per character (non-ASCII becomes "?").
  static std::string GetBase64(std::string_view text);
  // The decoded bytes as text, one character per byte (above 127 becomes "?");
  // nothing when it is not Base64.
  static std::optional<std::string> Base64ToString(std::string_view base64);
  // The text as one byte per character: ASCII kept, every other character "?".
  static std::string toAsciiBytes(std::string_view utf8);

  // The component that hosts downloads: the first component of the main
  // camera's object, else of one of its children, else any component of the
  // scene; null when the scene has none.
  static engine::Component* GetRoot();

  // A deep copy through the XML form.
  template <class T>
  static T Clone(const T& record) {
    auto copy = xml::fromXmlText<T>(xml::toXmlText(record));
    return copy ? std::move(*copy) : record;
  }

  virtual std::string getSuffix() const { return ".xml"; }

  template <class... Args>
  static void OutDebug(const Args&... args) {
    DataHooks::OutDebug(args...);
  }

  // The packaged resource name for a file name ("xml/" + the part before the first ".").
  static std::string resourceName(const std::string& fileName);

 protected:
  static void deleteFile(const std::string& fileName);
  static void writeStored(const std::string& fileName, const std::function<std::string()>& makeBytes);
  static std::optional<std::string> readStored(const std::string& fileName);
  // readStored; a file that is there but cannot be read is logged and set aside.
  static std::optional<std::string> readStoredOrSetAside(const std::string& fileName);
  // The size of the stored file when it is a file of more than `maxBytes`; nothing otherwise.
  static std::optional<uintmax_t> storedSizeOver(const std::string& fileName, uintmax_t maxBytes);
  static std::optional<std::string> readResourceText(const std::string& fileName);
  // Calls `done` once with the body, or with null after a logged failure or the loss of its host.
  static void startDownload(const std::string& url, std::function<void(const std::string* body)> done);
};

}  // namespace game
