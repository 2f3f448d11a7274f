#pragma once
// The player's account: results per level, settings, age, puzzle order,
// score and money, kept in the scrambled file "account.save". A process-wide
// singleton behind static entry points; the first entry point creates it,
// loading the file or starting (and saving) a fresh account.
//
// A save that fails is logged and the account stays in memory; the next save
// writes it again. A stored file that cannot be read is kept as
// aside ("account.save.bad", then "account.save.bad.2", ...; the last five)
// before a fresh account replaces it, and so is one larger than any account
// (kMaxFileBytes), unread.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/RecordAccount.h"
#include "game/data/XMLStoreClass.h"

namespace game {

class ACCOUNT : public XMLStoreClass {
 public:
  static constexpr const char* MESSAGE_CHANGED = "MESSAGE_ACCOUNT_CHANGED";
  static constexpr const char* APP_ID = "reri.Pompolini.bonbarra";
  static constexpr int build = 51;
  static constexpr const char* kFileName = "account.save";
  static constexpr const char* kBadFileName = "account.save.bad";
  // The most stars a level gives; a stored result above it is counted as this.
  static constexpr int kMaxStars = 3;
  // A real account is a few kilobytes; a larger file is set aside unread.
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{1} << 20;

  // The content server's address (a setting) followed by "/data-apps/".
  static std::string ResourcesURL();
  // The content server's address followed by "/privacy.html".
  static std::string PolicyURL();

  // Set when the age is changed to a different value; never cleared.
  static bool ageChanged;

  RecordAccount record;
  bool fileExist = false;

  // Results and progress.
  static void AddResults(const std::string& scene_id, int stars);
  static void AddResults(const RecordResult& result);
  static int GetStars(const std::string& scene_id);
  static int GetStars();
  static int GetSolvedNumber();
  static unsigned GetCompleteSceneCount();
  static int GetFailsInRow(const std::string& scene_id);
  static std::optional<RecordResult> GetResults(const std::string& scene_id);
  static int GetLevel();
  static int GetScore();
  static void AddScore(int amount);
  static Money GetMoney();
  static void DecMoney(const Money& amount);

  // Settings; none of the setters saves (the caller calls Save()).
  static bool GetMusicState();
  static void SetMusicState(bool on);
  static bool GetSoundState();
  static void SetSoundState(bool on);
  static void SetLanguage(Language language);
  static int Age();
  static void Age(int age);
  static SEX GetSex();
  static void SetSex(SEX sex);
  static std::optional<std::vector<int32_t>> GetPuzzle();
  static void SetPuzzle(const std::vector<int32_t>& order);
  static void Save();
  // Forgets the singleton; the next entry point loads the file again.
  static void Reset();
  // "1.3.6 v" followed by the build number.
  static const std::string& version();

  // Pure functions.
  static Language ParseLanguage(const std::string& text);
  static int64_t getSeconds(const std::tm& dateTime);
  static int GetMoney(int money, int stars, int starsLast);
  static int GetItemCount(int count, int stars, int starsLast);
  static int GetScore(int scoreBase, int stars, int starsLast);
  // The current UTC time as a file time (100 ns steps since 1 January 1601).
  static int64_t utcFileTimeNow();

  static std::string getFileName() { return kFileName; }
  static bool Exist();
  // The singleton, created and loaded on first use.
  static ACCOUNT& instance();

  // Instance operations behind the entry points.
  void load();
  void create();
  // Results of a tampered file above kMaxStars are logged and held at it.
  void clampResults();
  void save();
  RecordResult* getRecordResult(const std::string& sceneID);
  void addResults(const std::string& scene_id, int stars);
  int getStars(const std::string& arena_id) const;
  int getStars() const;
  int getLevel() const;
  unsigned getCompleteSceneCount() const;
  std::string ToString() const;

 private:
  // Saves, logging a failure instead of throwing; true when written.
  bool trySave();
  static std::unique_ptr<ACCOUNT> account;
};

}  // namespace game
