/*
 * Turns constant tables into level records and answers lookups on them. The main line's rows go
 * through buildMainLine and each side line's description through buildSideLine, when the accessor
 * for that line first runs. Lookups by id, scene or line go through levels_set, whose first use
 * builds all four lines, and they hand out pointers into those lasting tables. The main line
 * copies the content server's address into its video links while it is built, so the address in
 * NetSettings must be final before the first such lookup.
 */
#include "game/data/LEVELS.h"

#include <cctype>

#include "engine/net/NetSettings.h"
#include "game/data/ACCOUNT.h"

namespace game {
namespace {

// ---------------------------------------------------------------------------
// The level table with its story texts.
//
// The friends of the story: Ягодка the hedgehog (whose birthday it is),
// Тимоша the beaver (an inventor with a workshop) and Пуфик the penguin
// (a poet and a prankster). A birthday party, a chocolate machine that
// cannot stop, a chocolate flood, burrows under the ground and a sweet sea.
// ---------------------------------------------------------------------------

// Texts shared by the picture-repair levels 1B, 2B, 4B, 5B, 6B, 9B, 10B and 12B.
constexpr const char* kRepairTitle = "ЧТО ЖЕ ЕЩЁ?";
// Used together with the finish and fail texts below for a row whose intro is null. Level 3A has
// the same title but brings its own three texts.
constexpr const char* kRepairIntro =
    "И снова от картинки отвалились кусочки... Скорее вставь их на место, чтобы узнать, что же приключилось дальше?";
constexpr const char* kRepairFinish = "Картинка собрана! Молодец!";
constexpr const char* kRepairFail =
    "Ты так долго восстанавливаешь картинку, что все разойдутся по домам и ты ничего не узнаешь...";

// One main-line level as plain data. The suffix goes into the id, the picture name and usually the
// clip names, so renaming one also changes the id under which results are known. The order of the
// rows is the order that next, previous and index lookups follow.
struct MainRow {
  const char* suffix;
  const char* title;
  const char* intro;   // null: the shared picture-repair texts
  // This text and fail are read only when intro is set, so a row with its own intro must fill in
  // both.
  const char* finish;
  const char* fail;
  // The number names the file: 6 in row 6B gives a link ending in "/video/Candorama/6.mp4".
  int video;           // 0: none
  // Upper limits in seconds, rising from gold to cooper. With 10, 30 and 120 in row 0A, 25 seconds
  // misses gold and earns silver. Rows whose mini-game counts the stars itself have 0 in all
  // three.
  float gold, silver, cooper;
};

// clang-format off
const MainRow kMainLine[] = {
  {"0A", "ЧТО ЗА ПРАЗДНИК?",
   "У друзей сегодня праздник! Нажимай на кусочки картинки, чтобы восстановить её и узнать, что же празднуют друзья.",
   "Да это же день рождения Ягодки! Все друзья пришли поздравить именинницу.",
   "Ты так долго собираешь картинку, что праздник закончится без тебя...",
   1, 10, 30, 120},
  {"1", "ПРАЗДНИЧНЫЙ СТОЛ",
   "Гости уже собрались за столом. Правильно используй оставшиеся предметы, чтобы начать праздничный ужин.",
   "Стол накрыт, гости расселись. Праздничный ужин начинается!",
   "Слишком много ошибок! Так праздничный ужин никогда не начнётся...",
   2, 0, 0, 0},
  {"1A", "ВКУСНЕНЬКОЕ",
   "Ягодке несут подарки! Нажимай на вылетающие предметы и выбирай только съедобные и вкусные подарки для именинницы.",
   "Какие вкусные подарки! Ягодка очень довольна.",
   "Слишком много несъедобного! Такие подарки имениннице не понравятся...",
   0, 0, 0, 0},
  {"1B", kRepairTitle, nullptr, nullptr, nullptr, 0, 15, 30, 90},
  {"2", "ВЕРНИ ЦВЕТА",
   "Ой, праздничное видео испортилось! Верни друзьям их настоящие цвета, чтобы восстановить запись.",
   "Цвета вернулись, и праздничное видео снова как новенькое! Но куда же подевался Тимоша?",
   "Ты так долго возвращаешь цвета, что все забудут, каким был праздник...",
   0, 15, 45, 120},
  {"2A", "КУДА ПРОПАЛ ТИМОША?",
   "Тимоша куда-то исчез! Передвигай кусочки картинки и проложи тропинку, по которой он вернётся домой, в свою мастерскую.",
   "Тимоша добрался до мастерской. Он что-то мастерит там для Ягодки!",
   "Ты так долго прокладываешь тропинку, что Тимоша совсем заблудится...",
   0, 15, 45, 120},
  {"2B", kRepairTitle, nullptr, nullptr, nullptr, 0, 30, 60, 180},
  {"3", "ПОДАРОК ТИМОШИ",
   "Тимоша готовит Ягодке подарок - чудесную машину. Помоги ему собрать её до конца!",
   "Чудесная машина готова! Это шоколадная машина - подарок Тимоши.",
   "Ты так долго собираешь машину, что праздник кончится без подарка...",
   0, 10, 30, 45},
  {"3A", kRepairTitle,
   "С картинки упали кусочки. Верни их на место, чтобы узнать, что задумал талантливый пингвин Пуфик.",
   "Пуфик задумал прочитать Ягодке стихотворение!",
   "Слишком много ошибок! Так и не узнать, что задумал Пуфик...",
   0, 0, 0, 0},
  {"4", "СТИХОТВОРЕНИЕ",
   "Листок со стихами Пуфика рассыпался! Расставь кусочки текста на листе так, чтобы стихотворение было складным и понятным.",
   "Стихи получились складные и красивые! Ягодка хлопает в ладоши.",
   "Ты так долго складываешь стихи, что Пуфик забудет, как они звучат...",
   0, 15, 45, 120},
  {"4A", "СЮРПРИЗ",
   "Кто-то перевернул кусочки картинки! Нажимай на них, чтобы перевернуть их обратно и увидеть сюрприз.",
   "Сюрприз удался! Все смеются и веселятся.",
   "Ты так долго переворачиваешь кусочки, что сюрприз так и останется загадкой...",
   3, 20, 30, 90},
  {"4B", kRepairTitle, nullptr, nullptr, nullptr, 0, 30, 45, 180},
  {"5", "СЛОМАННОЕ ФОТО",
   "Из рамки выпали предметы, и праздничное фото сломалось. Поставь их на место, чтобы восстановить фотографию.",
   "Фото снова целое! Вот какой весёлый был праздник.",
   "Ты так долго чинишь фото, что никто не вспомнит, каким был праздник...",
   4, 10, 20, 30},
  {"5A", "ВКЛЮЧИ МАШИНУ",
   "У шоколадной машины так много ручек, трубок и стрелок! Разберись, как её включить.",
   "Машина загудела и заработала! Из неё посыпались шоколадки.",
   "Ты так долго возишься с машиной, что гости устанут ждать...",
   0, 30, 45, 150},
  {"5B", kRepairTitle, nullptr, nullptr, nullptr, 0, 25, 40, 120},
  {"6", "ШОКОЛАДКИ",
   "Машина делает шоколадки! Управляй ею пальцем, чтобы шоколадки летели точно к имениннице.",
   "Все шоколадки долетели до Ягодки! Ох, сколько их стало...",
   "Шоколадки слишком часто пролетают мимо! Ягодка осталась без угощения...",
   5, 0, 0, 0},
  {"6A", "ГОСТИ",
   "Кто-то постучал в дверь! Расставь кусочки по местам, чтобы узнать, кто пришёл в гости.",
   "В гости пришли соседи! А шоколадная машина всё никак не остановится...",
   "Ты так долго собираешь картинку, что гости уйдут домой...",
   0, 25, 60, 120},
  {"6B", kRepairTitle, nullptr, nullptr, nullptr, 6, 30, 45, 180},
  {"7", "ПО ДОМАМ!",
   "С неба льётся шоколадный ливень! Помоги Тимоше и Пуфику пробраться к своим домикам.",
   "Друзья добежали до своих домиков. Но шоколад всё льёт и льёт!",
   "Ты так долго ищешь дорогу, что друзья с головы до ног вымокнут в шоколаде...",
   7, 60, 90, 180},
  {"7A", "ПУФИК",
   "Как там Пуфик? Восстанови картинку, чтобы увидеть, как он переживает шоколадный потоп.",
   "Пуфик забрался на крышу и ждёт, когда кончится шоколадный дождь.",
   "Ты так долго собираешь картинку, что шоколадный потоп закончится без тебя...",
   0, 25, 40, 60},
  {"8", "ПОТОП",
   "Шоколад затекает в дом! Нажимай на места, где он льётся, чтобы сдержать потоп.",
   "Потоп остановлен! Но шоколад промыл в земле глубокие норы...",
   "Слишком много шоколада натекло! Весь дом затопило...",
   0, 0, 0, 0},
  {"8A", "ПОДЗЕМНЫЕ ХОДЫ",
   "Куда же подевались друзья? Собери картинку, чтобы узнать, что с ними стало.",
   "Друзья провалились в подземные ходы! Теперь им надо искать выход.",
   "Ты так долго собираешь картинку, что друзья совсем потеряются под землёй...",
   8, 40, 50, 90},
  {"9", "ВЫХОД ЕСТЬ!",
   "Друзья заблудились под землёй! Передвигай кусочки и совмещай их с норами, чтобы Тимоша и Пуфик добрались до выхода.",
   "Выход нашёлся! Друзья выбрались к свету.",
   "Ты так долго ищешь выход, что друзья устанут бродить по норам...",
   9, 45, 60, 150},
  {"9A", "ТРОПИНКА ТИМОШИ",
   "Тимоша растерял свои фантики! Выбирай, куда ему прыгать, чтобы собрать их все.",
   "Все фантики собраны! Но впереди снова глубокая нора...",
   "Слишком долго, и столько фантиков пропало! Тимоша очень расстроится...",
   0, 50, 60, 90},
  {"9B", kRepairTitle, nullptr, nullptr, nullptr, 0, 30, 45, 120},
  {"10", "ПУФИК ПАДАЕТ!",
   "Пуфик провалился в глубокую нору! Веди его правильным путём вниз и не задевай препятствия.",
   "Пуфик целым и невредимым спустился на самое дно!",
   "Пуфик слишком часто натыкается на препятствия! Так и ушибиться недолго...",
   10, 0, 0, 0},
  {"10A", "НА ДНЕ",
   "На дно норы упали кусочки картинки. Верни их на место, чтобы узнать, что случилось с друзьями.",
   "Друзья встретились на дне норы. Но как же теперь выбраться наверх?",
   "Ты так долго собираешь кусочки, что друзья совсем заскучают на дне...",
   11, 10, 20, 45},
  {"10B", kRepairTitle, nullptr, nullptr, nullptr, 0, 30, 45, 120},
  {"11", "ЛОВИ МОМЕНТ!",
   "Сверху спустилась верёвка! Помоги друзьям по очереди ухватиться за её конец, чтобы выбраться наружу.",
   "Все выбрались по верёвке! Но что это блестит впереди?",
   "Ты так долго ловишь момент, что друзья так и останутся в норе...",
   0, 30, 45, 90},
  {"11A", "СЛАДКОЕ МОРЕ",
   "Что же случилось дальше? Собери картинку, чтобы узнать.",
   "Шоколад разлился сладким морем, и Ягодку унесло волной! Друзья спешат на помощь на дирижабле.",
   "Ты так долго собираешь картинку, что история так и не продолжится...",
   12, 30, 40, 90},
  {"12", "СПАСИ ЯГОДКУ!",
   "Ягодка в сладком море! Управляй дирижаблем и верёвкой, чтобы выловить именинницу и плавающие предметы.",
   "Ягодка спасена! Праздник продолжается, и все друзья снова вместе.",
   "Ты так долго управляешь дирижаблем, что Ягодку унесёт далеко в море...",
   0, 30, 45, 90},
  {"12B", kRepairTitle, nullptr, nullptr, nullptr, 13, 25, 45, 60},
};
// clang-format on

// Levels whose voice lines are those of level 1B.
bool usesClipsOf1B(const std::string& suffix) {
  // 1B is not listed because lower-casing its suffix already gives "1b", and 3A is not because it
  // has its own texts and its own clip names. The comparison is case-sensitive, so it needs the
  // suffix as written in the table. A new row with the shared texts belongs in this list too;
  // otherwise its clips would be named after its own suffix.
  for (const char* s : {"2B", "4B", "5B", "6B", "9B", "10B", "12B"})
    if (suffix == s) return true;
  return false;
}

// Describes a whole side line at once: its five levels share the texts and voice clips and differ
// in id, scene, picture and times.
struct SideLine {
  const char* line;
  const char* title;
  const char* intro;
  const char* finish;
  const char* fail;
  // Row n - 1 belongs to level n, with gold, silver and cooper in that order.
  float times[5][3];
  const char* introEn = nullptr;  // the intro in English, where the line has one
};

constexpr const char* kPictureFail =
    "Ты так долго собираешь картинку, что наступила ночь и все друзья легли спать...";

// Level 1 allows 5 seconds for gold, 15 for silver and 60 for cooper; level 5 allows 60, 90 and
// 150.
const SideLine kPuzzle = {
    "puzzle", "СОБЕРИ КАРТИНКУ",
    "Фрагменты картинки перемешаны. Расставь их по местам, чтобы узнать, что изображено на картинке?",
    "Картинка открыта! Молодец!", kPictureFail,
    {{5, 15, 60}, {15, 30, 120}, {30, 60, 120}, {45, 90, 150}, {60, 90, 150}}};

// The limits do not simply grow with the level: gold goes up to 105 in level 4 and back to 90 in
// level 5, while cooper falls from 240 to 150. Silver is 120 throughout.
const SideLine kTetris = {
    "tetris", "ОТКРОЙ КАРТИНКУ",
    "С помощью стрелок двигай и поворачивай каждую фигуру, пока она не встанет на своё место на картинке",
    "Картинка открыта... Молодец!", kPictureFail,
    {{45, 120, 240}, {90, 120, 180}, {95, 120, 150}, {105, 120, 150}, {90, 120, 150}},
    "Use the arrows to move and turn each shape until it sits on its own place in the picture"};

// With every limit 0 the times decide nothing, and the stars come from the mini-game's own count.
const SideLine kMemory = {
    "memory", "ОТКРОЙ КАРТИНКУ",
    "Запоминай и нажимай фрагменты, которые тебе показывают, чтобы открыть картинку и увидеть, что же на ней изображено",
    "Картинка открыта! Молодец!",
    "Ты так долго возишься с фрагментами, что скоро наступит вечер, осень и зима. А под снегом уже будет не разобрать, "
    "что же было на картинке...",
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};

// Sets the Russian text and leaves the other languages as a new StringLocalized has them. Callers
// pick a fallback text first, so null does not reach this point.
StringLocalized russian(const char* text) {
  StringLocalized s;
  s.ru = text;
  return s;
}

// std::tolower is defined only for EOF and values that fit an unsigned char, so a plain char,
// which may be negative, is cast first.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Makes one record per row and keeps the table's order. Row 5B, for example, gets the id
// "scene-5B", the picture "pic-5B", the shared repair texts and the intro clip
// "scene1b-text-intro".
LEVELS::Levels buildMainLine() {
  // The content server's address in its unencrypted form, as set when the table is first used.
  const std::string videoBase = engine::net::NetSettings::global().contentServerPlain() + "/video/Candorama/";
  LEVELS::Levels out;
  for (const MainRow& row : kMainLine) {
    RecordLevel l;
    const std::string suffix = row.suffix;
    l.id = "scene-" + suffix;
    // Scene and id are the same string in every table built here, so a lookup by scene finds the
    // same record as a lookup by id.
    l.visual = l.id;
    l.pic = "pic-" + suffix;
    l.txt_title = russian(row.title);
    l.txt_intro = russian(row.intro ? row.intro : kRepairIntro);
    // The test is on intro here and for the fail text as well, so the three texts come either all
    // from the row or all from the shared set.
    l.txt_finish = russian(row.intro ? row.finish : kRepairFinish);
    l.txt_fail = russian(row.intro ? row.fail : kRepairFail);
    // Clip names use lower case and have no hyphen after "scene", unlike ids: suffix 10A gives the
    // id "scene-10A" but the clip "scene10a-text-intro".
    const std::string clip = "scene" + (usesClipsOf1B(suffix) ? std::string("1b") : lower(suffix));
    l.audio_intro = clip + "-text-intro";
    l.audio_finish = clip + "-text-finish";
    l.audio_fail = clip + "-text-fail";
    // For 0 the optional stays without a value, so having a video can be told from having none
    // without looking at the text.
    if (row.video > 0) l.video = videoBase + std::to_string(row.video) + ".mp4";
    l.timeGold = row.gold;
    l.timeSilver = row.silver;
    l.timeCooper = row.cooper;
    out.push_back(std::move(l));
  }
  // The first level's title alone has an English text, and it is empty.
  out.front().txt_title.en = "";
  return out;
}

// Makes the five levels of one side line. Level 3 of the puzzle line gets the id "scene-puzzle-3"
// and the picture "puzzle-3", without the "pic-" prefix of the main line, and no side level gets a
// video.
LEVELS::Levels buildSideLine(const SideLine& side) {
  LEVELS::Levels out;
  const std::string line = side.line;
  // n starts at 1 because it becomes part of the id, while times is indexed from 0. The bound must
  // agree with the number of rows in SideLine::times.
  for (int n = 1; n <= 5; ++n) {
    RecordLevel l;
    l.id = "scene-" + line + "-" + std::to_string(n);
    l.visual = l.id;
    l.pic = line + "-" + std::to_string(n);
    l.txt_title = russian(side.title);
    l.txt_intro = russian(side.intro);
    // Only a line that supplies an English intro sets it; for the others it stays as a new record
    // has it.
    if (side.introEn) l.txt_intro.en = side.introEn;
    l.txt_finish = russian(side.finish);
    l.txt_fail = russian(side.fail);
    // The clip names carry no level number, so all five levels play the same three clips. Their
    // endings also differ from the main line: "-win" here, "-text-finish" there.
    l.audio_intro = "scene-" + line + "-intro";
    l.audio_finish = "scene-" + line + "-win";
    l.audio_fail = "scene-" + line + "-fail";
    l.timeGold = side.times[n - 1][0];
    l.timeSilver = side.times[n - 1][1];
    l.timeCooper = side.times[n - 1][2];
    out.push_back(std::move(l));
  }
  return out;
}

// Position of the id in the array; -1 when absent.
int indexIn(const std::string& level_id, const LEVELS::Levels& levels) {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].id == level_id) return static_cast<int>(i);
  return -1;
}

}  // namespace

// A local static is initialised once, on the first call, even when several threads call together.
// The vector is const, so it never reallocates and the addresses of its records stay valid.
const LEVELS::Levels& LEVELS::levels() {
  static const Levels table = buildMainLine();
  return table;
}
const LEVELS::Levels& LEVELS::levels_puzzle() {
  static const Levels table = buildSideLine(kPuzzle);
  return table;
}
const LEVELS::Levels& LEVELS::levels_tetris() {
  static const Levels table = buildSideLine(kTetris);
  return table;
}
const LEVELS::Levels& LEVELS::levels_memory() {
  static const Levels table = buildSideLine(kMemory);
  return table;
}
const std::array<const LEVELS::Levels*, 4>& LEVELS::levels_set() {
  // The positions must equal the GameType values, tetris 1 before puzzle 2, because GetLevels
  // indexes with the type and GetGameType turns a position back into one.
  static const std::array<const Levels*, 4> set = {&levels(), &levels_tetris(), &levels_puzzle(), &levels_memory()};
  return set;
}

int LEVELS::GetN(GameType type) {
  const int n = static_cast<int>(type);
  // A value such as 7 or -2 becomes 0, so the result can index levels_set directly.
  return n >= 1 && n <= 3 ? n : 0;
}
// Any int may be cast to GameType, since a scoped enum has int as its underlying type by default.
// GetN then sorts out the unknown ones: 2 gives PUZZLE, 9 gives MAIN.
GameType LEVELS::GetGameType(int n) { return static_cast<GameType>(GetN(static_cast<GameType>(n))); }

// GetN returns 0 to 3 for any input, which is why the array access needs no range check.
const LEVELS::Levels& LEVELS::GetLevels(GameType type) { return *levels_set()[GetN(type)]; }
int LEVELS::GetLevelsCount(GameType type) { return static_cast<int>(GetLevels(type).size()); }

// n counts from 0, unlike the number in a side level's id: TETRIS with 4 gives "scene-tetris-5",
// and 5 gives null. The record belongs to the table, so the caller must not delete it.
const RecordLevel* LEVELS::GetLevel(GameType type, int n) {
  const Levels& line = GetLevels(type);
  // Callers pass 0 or a known index; a negative one gives nothing rather than a bad read.
  if (n < 0 || n >= static_cast<int>(line.size())) return nullptr;
  return &line[static_cast<size_t>(n)];
}

const RecordLevel* LEVELS::GetLevel(const std::string& level_id) {
  // An id occurs in one line at most, so the order of the lines does not affect which record is
  // found.
  for (const Levels* line : levels_set())
    if (const RecordLevel* l = GetLevel(level_id, *line)) return l;
  return nullptr;
}

const RecordLevel* LEVELS::GetLevel(const std::string& level_id, const Levels& levels) {
  const int i = indexIn(level_id, levels);
  return i < 0 ? nullptr : &levels[static_cast<size_t>(i)];
}

const RecordLevel* LEVELS::GetNextLevel(const std::string& level_id) {
  for (const Levels* line : levels_set())
    if (const RecordLevel* l = GetNextLevel(level_id, *line)) return l;
  return nullptr;
}

const RecordLevel* LEVELS::GetNextLevel(const std::string& level_id, const Levels& levels) {
  // Stops one short of the end, so the last level never matches and its successor is null. Writing
  // i + 1 < size() rather than i < size() - 1 also keeps an empty list from wrapping around to a
  // huge bound.
  for (size_t i = 0; i + 1 < levels.size(); ++i)
    if (levels[i].id == level_id) return &levels[i + 1];
  return nullptr;
}

const RecordLevel* LEVELS::GetPreviousLevel(const std::string& level_id) {
  // The scan starts at position 1 because the first level has nothing before it. "scene-1" gives
  // "scene-0A", and "scene-0A" gives null rather than the end of another line.
  for (const Levels* line : levels_set())
    for (size_t i = 1; i < line->size(); ++i)
      if ((*line)[i].id == level_id) return &(*line)[i - 1];
  return nullptr;
}

// The position alone does not identify a level, as "scene-tetris-3" and "scene-puzzle-3" both give
// 2. Pair it with GetGameType for the same id to get back to the record through GetLevel.
int LEVELS::GetLevelIndex(const std::string& level_id) {
  for (const Levels* line : levels_set())
    if (int i = indexIn(level_id, *line); i >= 0) return i;
  return -1;
}

const RecordLevel* LEVELS::GetLevelByVisual(const std::string& visual) {
  for (const Levels* line : levels_set())
    if (const RecordLevel* l = GetLevelByVisual(visual, *line)) return l;
  return nullptr;
}

// Returns the first match, so if levels ever shared a scene the earlier one in the table would
// win.
const RecordLevel* LEVELS::GetLevelByVisual(const std::string& visual, const Levels& levels) {
  for (const RecordLevel& l : levels)
    if (l.visual == visual) return &l;
  return nullptr;
}

// An unknown id gives the same answer as a main-line id. Where the difference matters,
// GetLevelIndex tells them apart by returning -1.
GameType LEVELS::GetGameType(const std::string& level_id) {
  const auto& set = levels_set();
  for (size_t n = 0; n < set.size(); ++n)
    if (indexIn(level_id, *set[n]) >= 0) return static_cast<GameType>(n);
  return GameType::MAIN;
}

int LEVELS::GetLastLevelIndex(GameType type) {
  const Levels& line = GetLevels(type);
  // Stops at the first gap, whatever comes after it: with stars 3, 1, 0, 2 the result is 2,
  // although a later level has been won. Passing the -1 of a completed line on to GetLevel gives
  // null.
  for (size_t i = 0; i < line.size(); ++i)
    if (ACCOUNT::GetStars(line[i].id) <= 0) return static_cast<int>(i);
  return -1;
}

}  // namespace game
