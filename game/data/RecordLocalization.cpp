/*
 * Keeps the live table of interface texts and answers lookups by key or English text. Init()
 * creates the record and starts a download; its result is merged over the live table, or on
 * failure the cache file or packaged text replaces it, and settle() then saves the table and marks
 * it ready. Lookups work before that too, because the live table starts as a copy of the built-in
 * one. The live table and the misses are static, while the previous table and the ready flag go
 * with the record on Reset().
 */
#include "game/data/RecordLocalization.h"

#include "engine/core/Log.h"
#include "engine/net/NetSettings.h"
#include "game/data/ACCOUNT.h"

namespace game {
namespace {

StringLocalized entry(const char* key, const char* en, const char* ru) {
  StringLocalized s;
  s.key = key;
  s.en = en;
  s.ru = ru;
  return s;
}

// The lookups that found nothing, for whoever checks what the screens show.
std::set<std::string>& misses() {
  static std::set<std::string> keys;
  return keys;
}

RecordLocalization::Table makeBuiltIn() {
  // Order matters, since a search stops at its first match. The key "sec" occurs twice: asking for
  // "sec" gives "sec"/"сек", and the later pair is reached through its English text "seconds".
  return {
      entry("txt_loading", "loading", "загрузка"),
      entry("txt_time", "time", "время"),
      entry("time", "time", "время"),
      entry("mistakes", "mistakes", "ошибки"),
      entry("missed", "missed", "пропущено"),
      entry("damages", "damages", "повреждений"),
      entry("min", "min", "мин"),
      entry("sec", "sec", "сек"),
      entry("no", "no", "нет"),
      entry("txt_start", "start", "старт"),
      entry("txt_your_age", "YOU AGE IS", "ВАШ ВОЗРАСТ"),
      entry("txt_select_your_age", "SET YOU AGE", "УКАЖИТЕ ВАШ ВОЗРАСТ"),
      entry("push-level", "---", "Ягодка, Тимоша и Пуфик ждут тебя! Возвращайся скорее!"),
      entry("push-day3-title", "---", "Скорее возвращайся!"),
      entry("push-day3-message", "---", "Пуфику не терпится играть с тобой дальше!"),
      entry("push-day7-title", "---", "Ты где?"),
      entry("push-day7-message", "---", "Ягодка, Тимоша и Пуфик уже заждались тебя!"),
      entry("push-day14-title", "---", "Тебя давно не было!"),
      entry("push-day14-message", "---", "Ягодка очень скучает по тебе!"),
      entry("parent-control", "PARENTAL CONTROL", "РОДИТЕЛЬСКИЙ КОНТРОЛЬ"),
      entry("other-games", "ABOUT OTHER GAMES", "УЗНАТЬ ПРО ДРУГИЕ ИГРЫ"),
      entry("no-energy", "NOT ENOUGHT\nENERGY!", "НЕ ХВАТАЕТ\nЭНЕРГИИ!"),
      entry("no-time", "TIME\nIS OVER!", "ВРЕМЯ\nЗАКОНЧИЛОСЬ!"),
      entry("no-steps", "STEPS\nIS OVER!", "ХОДЫ\nКОНЧИЛИСЬ!"),
      entry("sec", "seconds", "секунд"),
      entry("steps", "steps", "ходов"),
      entry("at", "at", "через"),
      entry("congratulation", "CONGRATULATION!", "ПОЗДРАВЛЯЕМ!"),
      entry("loading", "LOADING...", "ЗАГРУЗКА..."),
      entry("score", "score", "баллы"),
      entry("task-default", "You have to find all letters and pick up the spell in\n % ",
            "Необходимо найти все буквы,\nа затем в течение\n % \nподобрать заклинание."),
      entry("txt_gdpr",
            "This app uses analytics libraries to study how the game is played and to keep the app stable. "
            "They may collect device identifiers and technical data in anonymous form. "
            "By agreeing you confirm that you are 16 years of age or older.",
            "Это приложение использует библиотеки аналитики, чтобы изучать игровой опыт и поддерживать "
            "стабильную работу приложения. Они могут собирать идентификаторы устройства и технические данные "
            "в анонимном виде. Соглашаясь, вы подтверждаете, что вам исполнилось 16 лет."),
      entry("injuries", "injuries", "ушибы"),
      entry("water", "water", "вода"),
      entry("quest-light-stove", "Light the stove first!", "Сначала надо разжечь печку!"),
  };
}

}  // namespace

std::unique_ptr<RecordLocalization> RecordLocalization::record;

const std::set<std::string>& RecordLocalization::Misses() { return misses(); }

const RecordLocalization::Table& RecordLocalization::BuiltIn() {
  static const Table table = makeBuiltIn();
  return table;
}

RecordLocalization::Table& RecordLocalization::strs() {
  // A copy, so merging and replacing leave the built-in table intact for Reset().
  static Table live = BuiltIn();
  return live;
}

const std::string& RecordLocalization::FileName() {
  static const std::string name = std::string(ACCOUNT::APP_ID) + ".localizations.xml";
  return name;
}

std::string RecordLocalization::RequestUrl(int64_t fileTime) {
  return ACCOUNT::ResourcesURL() + FileName() + "?" + std::to_string(fileTime);
}

void RecordLocalization::Init() {
  engine::log::info(std::string("RecordLocalization.Init: record=") + (record ? "RecordLocalization" : "null"));
  if (record) return;
  engine::log::info("RecordLocalization.Init");
  // Stored before the load starts: with no component to host the download, the completion callback
  // runs inside LoadFromUrl() and ignores a table object that is not `record`.
  record = std::make_unique<RecordLocalization>();
  record->LoadFromUrl();
}

bool RecordLocalization::IsReady() { return record && record->isReady; }

// A key wins over an English text within one table: "loading" is the entry of that key,
// not the entry "txt_loading" whose English text happens to be "loading".
const StringLocalized* RecordLocalization::find(const Table& table, const std::string& strKey) {
  // Entries without a key can match only in the second pass. The returned pointer leads into
  // `table` and is good until that table changes, so getStringLoc() hands out copies.
  for (const StringLocalized& s : table)
    if (s.key && *s.key == strKey) return &s;
  for (const StringLocalized& s : table)
    if (s.en && *s.en == strKey) return &s;
  return nullptr;
}

StringLocalized RecordLocalization::getStringLoc(const std::string& strKey) {
  // The live table is searched both ways before the previous one, so an English match here beats a
  // key match there.
  if (const StringLocalized* s = find(strs(), strKey)) return *s;
  if (record && record->strsHardcoded)
    if (const StringLocalized* s = find(*record->strsHardcoded, strKey)) return *s;
  misses().insert(strKey);
  return entry(strKey.c_str(), strKey.c_str(), strKey.c_str());
}

bool RecordLocalization::HasStringLoc(const std::string& strKey) {
  if (find(strs(), strKey)) return true;
  return record && record->strsHardcoded && find(*record->strsHardcoded, strKey);
}

RecordLocalization::Table RecordLocalization::Merge(const Table& strs, const Table& add) {
  // With keys a, b in `strs` and b, c in `add` the result is b, c, a, with b taken from `add`.
  // Absent keys compare equal, so one keyless entry in `add` drops all keyless entries of `strs`.
  Table out = add;
  for (const StringLocalized& s : strs) {
    bool replaced = false;
    for (const StringLocalized& a : add)
      if (a.key == s.key) {
        replaced = true;
        break;
      }
    if (!replaced) out.push_back(s);
  }
  return out;
}

void RecordLocalization::LoadFromUrl() {
  // Kept so that a text the download replaces can still be found by its old English wording.
  strsHardcoded = strs();
  if (!engine::net::NetSettings::global().contentDownloads()) {
    // No server to ask: the table settles from what the device has.
    LoadFromDisk();
    settle();
    return;
  }
  const std::string url = RequestUrl(ACCOUNT::utcFileTimeNow());
  RecordLocalization* self = this;
  // The callback may run before this call returns, when nothing can host the download. The closing
  // `false` says the body is plain XML, not scrambled.
  LoadFromURL<Table>(
      url,
      [self](std::optional<Table> table) {
        // A table object dropped by Reset() while its download ran hears nothing.
        if (record.get() == self) self->OnLoadComplete(std::move(table));
      },
      false);
}

void RecordLocalization::OnLoadComplete(std::optional<Table> obj) {
  engine::log::info("RecordLocalization.OnLoadComplete");
  if (obj) {
    strs() = Merge(strs(), *obj);
    engine::log::info("RecordLocalization loaded from " + ACCOUNT::ResourcesURL() + " successfully");
  } else {
    engine::log::warning("unable to load localization from url=" + ACCOUNT::ResourcesURL() + FileName());
    LoadFromDisk();
  }
  settle();
}

// Runs after a disk load too, so a table taken from the packaged text is written to the cache
// file, which later disk loads try first.
void RecordLocalization::settle() {
  Save();  // a failed write is logged there; the table is settled either way
  isReady = true;
}

void RecordLocalization::LoadFromDisk() {
  std::optional<Table> found = LoadFromXml<Table>(FileName());
  if (!found) found = LoadFromResources<Table>(FileName());
  // The file replaces the live table instead of merging with it. Keys it lacks are still answered
  // through strsHardcoded, which must therefore be filled before the live table is overwritten.
  Table settled = found ? std::move(*found) : strs();
  strsHardcoded = strs();
  strs() = std::move(settled);
}

bool RecordLocalization::Save() {
  try {
    SaveToXml(&strs(), FileName());
    return true;
  } catch (const StoreSaveError& e) {
    // This clause has to stand before the std::exception one, its base class, or the cause would
    // be missing from the log.
    engine::log::error(std::string(e.what()) + ": " + e.cause());
  } catch (const std::exception& e) {
    engine::log::error("Could Not Serialize object to " + filePath(FileName()).string() + ": " + e.what());
  }
  return false;
}

void RecordLocalization::LoadLocalization() {
  isReady = false;
  // Gives back the live table when neither the file nor the packaged text holds one; merging that
  // over itself changes nothing.
  Table loaded = LoadAndSave(strs(), FileName());
  if (!loaded.empty()) {
    strsHardcoded = strs();
    strs() = Merge(strs(), loaded);
  }
  // Settled at once, so the table is ready again (nothing would ever set it otherwise).
  isReady = true;
}

void RecordLocalization::Reset() {
  // Dropping the record does not cancel a running download; its callback then finds that `record`
  // no longer matches and does nothing.
  record.reset();
  strs() = BuiltIn();
  misses().clear();
}

}  // namespace game
