/*
 * Keeps the player's account in one object built on demand: the entry points that touch the record
 * go through instance(), which loads the file on first use. Adding results and spending money save
 * at once, while score, settings, age and puzzle changes stay in memory until a later save. A save
 * writes the whole record, so it also stores changes still pending from those setters. Reset()
 * drops the object without saving first.
 */
#include "game/data/ACCOUNT.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/Files.h"
#include "engine/net/NetSettings.h"

namespace game {

std::unique_ptr<ACCOUNT> ACCOUNT::account;
bool ACCOUNT::ageChanged = false;

std::string ACCOUNT::ResourcesURL() { return engine::net::NetSettings::global().contentServer() + "/data-apps/"; }
std::string ACCOUNT::PolicyURL() { return engine::net::NetSettings::global().contentServer() + "/privacy.html"; }

// The pointer is set before load() runs, so code reached from load() that asks for instance() gets
// this same object instead of starting a second load.
ACCOUNT& ACCOUNT::instance() {
  if (!account) {
    account = std::make_unique<ACCOUNT>();
    account->load();
  }
  return *account;
}

// Also true after a first start whose fresh account was written, because save() sets fileExist; it
// does not tell a returning player from a new one.
bool ACCOUNT::Exist() { return instance().fileExist; }

void ACCOUNT::load() {
  const auto path = filePath(kFileName);
  std::error_code ec;
  // With an error code the check does not throw; a path that cannot be examined counts as absent.
  const bool present = std::filesystem::exists(path, ec);
  if (present) {
    const std::optional<uintmax_t> tooLarge = storedSizeOver(kFileName, kMaxFileBytes);
    if (!tooLarge)
      if (auto bytes = readStored(kFileName)) {
        if (auto rec = Deserialize<RecordAccount>(*bytes, true)) {
          record = std::move(*rec);
          fileExist = true;
          // Runs before anything can read the record, so the getters see the held values.
          clampResults();
        }
      }
    if (!fileExist) {
      // Keep what was there for a look later; never write over it, nor over
      // a copy kept from an earlier start.
      const std::string what = std::string(kFileName) +
                               (tooLarge ? " holds " + std::to_string(*tooLarge) + " bytes, more than any account"
                                         : std::string(" cannot be read"));
      std::string why;
      if (auto kept = engine::io::setAside(path, kKeptBadFiles, &why))
        engine::log::warning(what + "; kept as " + kept->filename().string() + ", starting a fresh account");
      else
        engine::log::error(what + " and cannot be kept aside (" + why + "); starting a fresh account");
    }
  }
  // fileExist is still false for a missing, an oversized and an unreadable file alike, so all
  // three end with a fresh account.
  if (!fileExist) {
    create();
    // Saving over an unreadable file that could not be moved aside would lose it.
    if (!present || !std::filesystem::exists(path, ec)) trySave();
  }
  // An account without a chosen language leaves the shared value as it is.
  if (record.language != Language::Unknown) DataHooks::language = record.language;
}

// Only the upper end is held. A negative count stays in the record, and the total in getStars()
// counts it as zero.
void ACCOUNT::clampResults() {
  if (!record.results) return;
  for (auto& r : *record.results) {
    if (r.stars > kMaxStars) {
      engine::log::warning(std::string(kFileName) + ": " + r.scene_id.value_or("(no level)") + " holds " +
                           std::to_string(r.stars) + " stars; counted as " + std::to_string(kMaxStars));
      r.stars = kMaxStars;
    }
  }
}

// Assigning a new record first drops whatever the old one held. fileExist is left alone; only a
// good load or a finished save sets it.
void ACCOUNT::create() {
  record = RecordAccount{};
  record.money = Money{};
  record.musicOn = true;
  record.soundOn = true;
  record.microphoneOn = false;
  record.age = -1;
}

// The flag is set only once the write has returned; when SaveToEncrypted throws, it keeps its
// former value.
void ACCOUNT::save() {
  SaveToEncrypted(&record, kFileName);
  fileExist = true;
}

// Entry points save through here so that a failed write never reaches game code as an exception.
// StoreSaveError has its own handler because it carries a cause worth logging.
bool ACCOUNT::trySave() {
  try {
    save();
    return true;
  } catch (const StoreSaveError& e) {
    engine::log::error(std::string(e.what()) + ": " + e.cause() + " (the account is kept and saved again next time)");
  } catch (const std::exception& e) {
    engine::log::error(std::string("Could Not Serialize object to ") + filePath(kFileName).string() + ": " +
                       e.what() + " (the account is kept and saved again next time)");
  }
  return false;
}

// The first entry with the id wins, and an entry without an id matches no text, not even an empty
// one. The pointer leads into the results vector, so it must not be kept across addResults(),
// whose push_back may move the entries.
RecordResult* ACCOUNT::getRecordResult(const std::string& sceneID) {
  if (!record.results) return nullptr;
  for (auto& r : *record.results)
    if (r.scene_id == sceneID) return &r;
  return nullptr;
}

// Keeps the best stars of a level and the length of its current run of failures. Attempts of 0, 0,
// 2 and 0 stars leave the stars at 2, while fails_inrow goes 1, 2, 0, 1.
void ACCOUNT::addResults(const std::string& scene_id, int stars) {
  if (RecordResult* r = getRecordResult(scene_id)) {
    r->stars = std::max(r->stars, stars);
    // Judged by this attempt's stars, not the stored best, so failing a level that was won before
    // still counts as a failure.
    r->fails_inrow = stars <= 0 ? engine::saturatingAdd(r->fails_inrow, 1) : 0;
    return;
  }
  RecordResult r;
  r.scene_id = scene_id;
  r.stars = stars;
  r.first_win_time = utcFileTimeNow();
  r.fails_inrow = stars <= 0 ? 1 : 0;
  // The list is optional and may be absent in a fresh account; it has to exist before the entry is
  // added.
  if (!record.results) record.results.emplace();
  record.results->push_back(std::move(r));
}

int ACCOUNT::getStars(const std::string& arena_id) const {
  if (!record.results) return 0;
  for (const auto& r : *record.results)
    if (r.scene_id == arena_id) return r.stars;
  return 0;
}

int ACCOUNT::getStars() const {
  // A tampered file may hold any number of stars: the sum saturates.
  int total = 0;
  if (record.results)
    for (const auto& r : *record.results) total = engine::saturatingAdd(total, std::max(0, r.stars));
  return total;
}

// One level for every nine stars, starting at 1: 8 stars give level 1, 9 give level 2 and 20 give
// level 3.
int ACCOUNT::getLevel() const { return std::max(1, getStars() / 9 + 1); }

unsigned ACCOUNT::getCompleteSceneCount() const {
  unsigned n = 0;
  if (record.results)
    for (const auto& r : *record.results)
      if (r.stars >= 1) ++n;
  return n;
}

std::string ACCOUNT::ToString() const { return "ACCOUNT[ money=" + record.money.ToString() + "]"; }

// ---- entry points

void ACCOUNT::AddResults(const std::string& scene_id, int stars) {
  ACCOUNT& a = instance();
  a.addResults(scene_id, stars);
  a.trySave();
}

// Takes only the id and the stars; the failure count and time in the passed record are ignored. A
// result without an id is filed under the empty text.
void ACCOUNT::AddResults(const RecordResult& result) { AddResults(result.scene_id.value_or(""), result.stars); }

int ACCOUNT::GetStars(const std::string& scene_id) { return instance().getStars(scene_id); }
int ACCOUNT::GetStars() { return instance().getStars(); }
int ACCOUNT::GetSolvedNumber() { return static_cast<int>(instance().getCompleteSceneCount()); }
unsigned ACCOUNT::GetCompleteSceneCount() { return instance().getCompleteSceneCount(); }

int ACCOUNT::GetFailsInRow(const std::string& scene_id) {
  const RecordResult* r = instance().getRecordResult(scene_id);
  return r ? r->fails_inrow : 0;
}

// Hands out a copy, so unlike the pointer from getRecordResult() it stays valid when more results
// are added.
std::optional<RecordResult> ACCOUNT::GetResults(const std::string& scene_id) {
  const RecordResult* r = instance().getRecordResult(scene_id);
  if (!r) return std::nullopt;
  return *r;
}

int ACCOUNT::GetLevel() { return instance().getLevel(); }
int ACCOUNT::GetScore() { return instance().record.score; }
void ACCOUNT::AddScore(int amount) {
  int& score = instance().record.score;
  score = engine::saturatingAdd(score, amount);
}
Money ACCOUNT::GetMoney() { return instance().record.money; }

void ACCOUNT::DecMoney(const Money& amount) {
  ACCOUNT& a = instance();
  a.record.money.ingame = engine::saturatingSub(a.record.money.ingame, amount.ingame);
  a.record.money.real = engine::saturatingSub(a.record.money.real, amount.real);
  a.record.money.special = engine::saturatingSub(a.record.money.special, amount.special);
  a.trySave();
  // Sent after the save attempt, whether or not it succeeded, since the balance in memory has
  // changed either way. The test is needed because calling an empty std::function throws.
  if (DataHooks::sendToRoot) DataHooks::sendToRoot(MESSAGE_CHANGED);
}

bool ACCOUNT::GetMusicState() { return instance().record.musicOn; }
void ACCOUNT::SetMusicState(bool on) { instance().record.musicOn = on; }
bool ACCOUNT::GetSoundState() { return instance().record.soundOn; }
void ACCOUNT::SetSoundState(bool on) { instance().record.soundOn = on; }
void ACCOUNT::SetLanguage(Language language) { instance().record.language = language; }
int ACCOUNT::Age() { return instance().record.age; }

void ACCOUNT::Age(int age) {
  ACCOUNT& a = instance();
  // Must compare before the assignment below; setting the same age again does not raise the flag.
  if (a.record.age != age) ageChanged = true;
  a.record.age = age;
}

SEX ACCOUNT::GetSex() { return instance().record.sex; }
void ACCOUNT::SetSex(SEX sex) { instance().record.sex = sex; }
std::optional<std::vector<int32_t>> ACCOUNT::GetPuzzle() { return instance().record.puzzle_ixs; }
void ACCOUNT::SetPuzzle(const std::vector<int32_t>& order) { instance().record.puzzle_ixs = order; }
void ACCOUNT::Save() { instance().trySave(); }
void ACCOUNT::Reset() { account.reset(); }

const std::string& ACCOUNT::version() {
  static const std::string text = "1.3.6 v" + std::to_string(build);
  return text;
}

// ---- pure functions

Language ACCOUNT::ParseLanguage(const std::string& text) {
  // The match is exact and lower case. Any other text gives English, so the result is never
  // Unknown.
  return text == "russian" || text == "rus" ? Language::Russian : Language::English;
}

// Counts from the day of the month and ignores month and year, so two results can only be compared
// within one month. Day 2 at 01:00:00 gives 172800 + 3600 = 176400.
int64_t ACCOUNT::getSeconds(const std::tm& t) {
  return int64_t(t.tm_mday) * 86400 + int64_t(t.tm_hour) * 3600 + int64_t(t.tm_min) * 60 + t.tm_sec;
}

// Pays a third of the money for each newly won star, and the third star also takes the rounding
// remainder: 100 pays 33, 33 and 34. Going from 1 to 3 stars pays 100 - 33 = 67. A replay without
// a new star pays a tenth per star, at least 1, so 2 stars again give 20.
int ACCOUNT::GetMoney(int money, int stars, int starsLast) {
  if (stars <= starsLast) return std::max(1, money * stars / 10);
  const int third = money / 3;
  return stars < 3 ? (stars - starsLast) * third : money - starsLast * third;
}

// The same split as the money, but a replay without a new star gives nothing: a count of 10 is
// handed out as 3, 3 and 4.
int ACCOUNT::GetItemCount(int count, int stars, int starsLast) {
  if (stars <= starsLast) return 0;
  const int third = count / 3;
  return stars < 3 ? (stars - starsLast) * third : count - starsLast * third;
}

// New stars earn thirds of the base as with money, so 100 gives 33 for the first star and 34 for
// the third. A replay without a new star earns a ninth per star: a base of 90 at 3 stars gives 30.
int ACCOUNT::GetScore(int scoreBase, int stars, int starsLast) {
  if (stars <= starsLast) return scoreBase * stars / 9;
  const int third = scoreBase / 3;
  const int gain = stars - starsLast;
  if (gain == 3) return scoreBase;
  if (stars < 3) {
    if (gain == 1) return third;
    if (gain == 2) return 2 * third;
  } else if (stars == 3) {
    if (gain == 1) return scoreBase - 2 * third;
    if (gain == 2) return scoreBase - third;
  }
  // Reached only by star counts outside 0 to 3; every rise within that range is handled above.
  return 0;
}

int64_t ACCOUNT::utcFileTimeNow() {
  using namespace std::chrono;
  // 100 ns steps between 1601-01-01 and 1970-01-01.
  constexpr int64_t kEpochOffset = 116444736000000000LL;
  // Taken in nanoseconds whatever the clock's own tick is, so dividing by 100 gives file time
  // steps; one second is 10000000 of them.
  const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kEpochOffset + since1970 / 100;
}

}  // namespace game
