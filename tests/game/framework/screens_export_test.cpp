// The developer export of the main line's texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/io/DataDir.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/TMP_ExportLevels.h"
#include "tests/game/framework/RootFixture.h"

namespace {

using game::LEVELS;
using game::TMP_ExportLevels;

// Reads the raw bytes: binary mode keeps the leading mark and the line ends as they were written.
// A file that cannot be opened gives an empty string, so the checks on the text fail instead.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" is
// found twice in "aaaa". The part must not be empty, or the search would never move on.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(ExportLevels, EachSceneStartAppendsTheRussianTextsOfTheMainLine) {
  shell_test::ShellState state;
  testing_support::TestWorld tw(shell_test::shellContent());
  const std::string scene = R"({"objects": [{"name": "export", "components": [{"type": "TMP_ExportLevels"}]}]})";
  tw.load(scene);
  tw.step();
  const auto file = engine::io::dataDir() / "text-tasks-ru.txt";
  const std::string once = readFile(file);

  // The UTF-8 byte order mark.
  const std::string bom = "\xEF\xBB\xBF";
  // A reverse search from position 0 can match only there, so this is a starts-with check. It has
  // to stop the test on failure, because the substr at the end throws on a text shorter than the
  // mark.
  ASSERT_EQ(once.rfind(bom + "Levels:\n\nid: scene-0A\n", 0), 0u) << once.substr(0, 80);
  EXPECT_EQ(count(once, "\nid: "), static_cast<int>(LEVELS::levels().size()));
  const game::RecordLevel& first = LEVELS::levels().front();
  // The first level must have all four Russian texts, since the optionals are read here without a
  // check.
  EXPECT_NE(once.find("\nid: " + first.id + "\ntitle: " + *first.txt_title.ru + "\nintro: " + *first.txt_intro.ru +
                      "\nfinish: " + *first.txt_finish.ru + "\nfail: " + *first.txt_fail.ru + "\n"),
            std::string::npos);
  // Other levels may lack a Russian title; the export then still has the title line, with nothing
  // after the colon.
  for (const auto& level : LEVELS::levels())
    EXPECT_NE(once.find("\nid: " + level.id + "\ntitle: " + level.txt_title.ru.value_or("") + "\n"),
              std::string::npos)
        << level.id;

  // A second start appends a second export; the mark stays at the very start only.
  tw.load(scene);
  tw.step();
  const std::string twice = readFile(file);
  // Dropping the three mark bytes from the first export gives what the second start must add, so
  // the file grows from n to 2n - 3 bytes.
  EXPECT_EQ(twice, once + once.substr(bom.size()));
}

TEST(ExportLevels, EnglishExportKeepsTheIdsWithoutRussianText) {
  const std::string en = TMP_ExportLevels::getTexts(game::Language::English);
  EXPECT_EQ(count(en, "\nid: "), static_cast<int>(LEVELS::levels().size()));
  EXPECT_EQ(en.find("Ч"), std::string::npos);  // no Russian leaks into it
  EXPECT_FALSE(TMP_ExportLevels::getStr(LEVELS::levels().front().txt_title, game::Language::Unknown).has_value());
}

TEST(ExportLevels, UnwritableFileIsReportedNotThrown) {
  shell_test::ShellState state;
  // A directory under that name makes opening the file for writing fail without any change of
  // access rights.
  std::filesystem::create_directories(engine::io::dataDir() / "blocked.txt");  // a folder in its place
  EXPECT_FALSE(TMP_ExportLevels::saveText("blocked.txt", "x"));
}

}  // namespace
