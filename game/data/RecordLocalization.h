#pragma once
// The table of interface texts: a built-in table, updated at start-up by a
// download from the content server that is merged over it, and a cache file
// of the settled table for runs without a network. Texts are found by key or
// by their English text; a key in no table shows itself.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/StringLocalized.h"
#include "game/data/XMLStoreClass.h"

namespace game {

class RecordLocalization : public XMLStoreClass {
 public:
  using Table = std::vector<StringLocalized>;

  // The live table; the built-in table until something replaces it.
  static Table& strs();
  // The one table object; null until Init().
  static std::unique_ptr<RecordLocalization> record;

  // What the live table held before it was last replaced; searched when the live table has no match.
  std::optional<Table> strsHardcoded;
  // False until the download has completed or failed and the table has been settled.
  bool isReady = false;

  // Creates the table object and starts the download, once; later calls only log.
  static void Init();
  static bool IsReady();
  // The pair of the key or English text; a pair made of the argument itself when no table has it.
  static StringLocalized getStringLoc(const std::string& strKey);
  static bool HasStringLoc(const std::string& strKey);
  // Every argument of getStringLoc that no table held since the last Reset(), each once.
  static const std::set<std::string>& Misses();

  // The app id followed by ".localizations.xml": the download, the cache file and (cut at the
  // first dot) the packaged text "xml/reri".
  static const std::string& FileName();
  // The download address: the content folder, the file name, "?" and the UTC file time in decimal.
  static std::string RequestUrl(int64_t fileTime);

  // Every entry of `add` in order, then each entry of `strs` whose key no entry of `add` has.
  static Table Merge(const Table& strs, const Table& add);

  // The built-in table, in its order.
  static const Table& BuiltIn();

  void LoadFromUrl();
  void OnLoadComplete(std::optional<Table> obj);
  // Settles the table from the cache file, else the packaged text, else keeps the live table.
  void LoadFromDisk();
  // Writes the live table to the cache file; a failed write is logged, never thrown. True when written.
  bool Save();
  void LoadLocalization();

  // Forgets the table object and restores the built-in table (tests, and a fresh start).
  static void Reset();

 private:
  void settle();
  static const StringLocalized* find(const Table& table, const std::string& strKey);
};

}  // namespace game
