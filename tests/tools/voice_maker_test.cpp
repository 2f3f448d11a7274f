// The voice maker: what it reads from the level table and the scene files, and
// how it speaks: a clip for a short text, nothing again for an unchanged one,
// and nothing over a recorded clip.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"
#include "tools/voices/VoiceMaker.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using tools::VoiceLine;

// Follows a spoken text from its source to its clip. The VoiceLines tests gather lines, each with
// a clip name, a text and a note of where it came from, out of the level table and scene files,
// and check what merging keeps. The VoiceMakerTest cases hand such lines to make and compare the
// counts it returns with the files in the output folder. Where log messages matter, a capture is
// set up before the call that should write them.
std::string head(const fs::path& p, size_t n) {
  std::ifstream in(p, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  return s.substr(0, static_cast<size_t>(in.gcount()));
}

// The result points into the given vector, so it is valid only while that vector lives unchanged;
// it is null when no line has the clip.
const VoiceLine* find(const std::vector<VoiceLine>& lines, const std::string& clip) {
  for (const auto& l : lines)
    if (l.clip == clip) return &l;
  return nullptr;
}

TEST(VoiceLines, TheLevelTableGivesEachClipNameOnceWithItsRussianText) {
  engine::log::Capture logs;
  const auto lines = tools::mergeLines({tools::levelTableLines()});
  const VoiceLine* intro = find(lines, "sounds/scene0a-text-intro");
  ASSERT_TRUE(intro);
  EXPECT_TRUE(intro->text.starts_with("У друзей сегодня праздник!"));
  ASSERT_TRUE(find(lines, "sounds/scene0a-text-fail"));
  ASSERT_TRUE(find(lines, "sounds/scene1b-text-finish")) << "the picture-repair levels share 1B's clips";
  EXPECT_FALSE(find(lines, "sounds/scene2b-text-finish"));
  ASSERT_TRUE(find(lines, "sounds/scene-puzzle-intro")) << "a side line's levels share theirs";
  // Levels that share a clip must merge without a warning.
  EXPECT_EQ(logs.count(engine::log::Level::Warning), 0) << logs.all();
}

TEST(VoiceLines, SceneFilesGiveDemoLevelRecordsJigsawWordsAndItemNames) {
  TempDir dir;
  const fs::path scene = dir.write("demo-x.json", R"({"objects": [
    {"name": "root", "children": [
      {"name": "level", "components": [{"type": "DemoLevel", "id": "demo-x", "intro": "Начнём!", "introEn": "Go!",
        "finish": "Молодец!", "fail": "Ещё раз!", "audioIntro": "demo-x-intro", "audioFinish": "demo-x-finish",
        "audioFail": "demo-x-fail"}]}]},
    {"template": "MENU-ANY", "overrides": [{"path": "inner", "type": "DemoLevel", "intro": "Из шаблона",
      "audioIntro": "demo-x-override"}]},
    {"name": "ui", "children": [{"name": "label", "id": "word-1",
      "components": [{"type": "CanvasText", "text": "кот"}]}]},
    {"name": "PUZZLE", "children": [
      {"name": "piece-1", "components": [{"type": "GamePuzzle_Info", "audio": "sounds/word-cat", "text": "word-1"}],
       "children": [{"name": "word", "components": [{"type": "ObjectText", "text": "dog", "textRus": "пёс"}]}]},
      {"name": "piece-2", "components": [{"type": "GamePuzzle_Info", "audio": "sounds/word-dog.wav",
        "worldText": "PUZZLE/piece-1/word"}]},
      {"name": "piece-3", "components": [{"type": "GamePuzzle_Info", "audio": "sounds/word-none"}]}]},
    {"name": "ITEMS", "children": [
      {"name": "apple", "components": [{"type": "ObjectInfo", "kind": "apple", "txt_rus": "ЯБЛОКО", "txt_eng": "APPLE",
                                        "audio_rus": "sounds/item-apple", "audio_eng": "sounds/item-apple-en"}]},
      {"name": "silent", "components": [{"type": "ObjectInfo", "kind": "pear", "txt_rus": "ГРУША"}]}]},
    {"name": "point", "components": [{"type": "ObjectInfo", "txt_rus": "к ёлке", "txt_eng": "to the fir",
                                      "audio_rus": "sounds/point-fir.wav", "audio_eng": "sounds/point-fir-en"}]}]})");
  engine::log::Capture logs;
  const auto lines = tools::sceneLines(scene);
  // The puzzle words are found by reference: "word-1" is the id of the label holding "кот", while
  // "PUZZLE/piece-1/word" is a path to an object whose textRus "пёс" is taken instead of "dog".
  // Clip names lose their ".wav" ending, as "sounds/word-dog" shows.
  const std::pair<const char*, const char*> want[] = {
      {"sounds/demo-x-intro", "Начнём!"},      {"sounds/demo-x-finish", "Молодец!"},
      {"sounds/demo-x-fail", "Ещё раз!"},      {"sounds/demo-x-override", "Из шаблона"},
      {"sounds/word-cat", "кот"},              {"sounds/word-dog", "пёс"},
      {"sounds/item-apple", "ЯБЛОКО"}, {"sounds/point-fir", "к ёлке"}};
  for (const auto& [clip, text] : want) {
    const VoiceLine* l = find(lines, clip);
    ASSERT_TRUE(l) << clip;
    EXPECT_EQ(l->text, text) << clip;
  }
  // The count proves that nothing else came out: no English clip, no line for "silent", which
  // names no audio, and none for "sounds/word-none", which has no text.
  EXPECT_EQ(lines.size(), std::size(want));
  EXPECT_EQ(logs.count("\"sounds/word-none\" has no text to speak"), 1);

  // JSON that breaks off must give an empty list and a log line, not an exception.
  const fs::path broken = dir.write("broken.json", "{\"objects\": [");
  EXPECT_TRUE(tools::sceneLines(broken).empty());
  EXPECT_EQ(logs.count("broken.json is not JSON"), 1);
}

TEST(VoiceLines, ItemRecordsSpeakTheirRussianLine) {
  TempDir dir;
  const fs::path scene = dir.write("demo-y.json", R"({"objects": [
    {"name": "well", "components": [{"type": "ObjectInfo", "txt_rus": "Найди колодец", "txt_eng": "Find the well",
      "audio_rus": "sounds/find-well", "audio_eng": "sounds/find-well-en"}]},
    {"name": "mute", "components": [{"type": "ObjectInfo", "txt_rus": "Без голоса"}]}]})");
  const auto lines = tools::sceneLines(scene);
  // These records have no "kind", so a Russian text with its clip is enough; "mute" has a text but
  // no clip and gives no line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].clip, "sounds/find-well");
  EXPECT_EQ(lines[0].text, "Найди колодец");
}

TEST(VoiceLines, UnsafeNamesEmptyTextsAndClashesAreLeftOutWithALogLine) {
  engine::log::Capture logs;
  // Only "sounds/a" survives. Its repeat with the same text is dropped without counting as a
  // clash, while "Другое" is a clash and the first text stays. A name that climbs out with ".."
  // and an absolute one are both refused.
  const auto lines = tools::mergeLines({{{"sounds/a", "Раз", "table"}, {"../outside", "Два", "scene"},
                                         {"/etc/x", "Три", "scene"}, {"sounds/b", "", "scene"}},
                                        {{"sounds/a", "Раз", "again"}, {"sounds/a", "Другое", "clash"}}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Раз");
  EXPECT_EQ(logs.count("is not a name in the pack"), 2);
  EXPECT_EQ(logs.count("no text for \"sounds/b\""), 1);
  EXPECT_EQ(logs.count("clash: \"sounds/a\" already speaks"), 1);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own three folders.
class VoiceMakerTest : public ::testing::Test {
 protected:
  TempDir out, work, recorded;
  tools::VoiceSettings settings() {
    tools::VoiceSettings s;
    s.espeak = ESPEAK_PROGRAM;
    s.ffmpeg = FFMPEG_PROGRAM;
    s.jobs = 2;
    return s;
  }
  // Each call gives a new maker on the same folders, so a later run cannot rely on anything the
  // earlier maker object remembered.
  tools::VoiceMaker maker() { return tools::VoiceMaker(out.path(), work.path(), {recorded.path()}, settings()); }
  // "hello" stands for "sounds/hello.ogg" in the output folder, the file made for the line
  // "sounds/hello".
  fs::path clip(const std::string& name) { return out.path() / ("sounds/" + name + ".ogg"); }
};

TEST_F(VoiceMakerTest, SpeaksAShortTextOnceAndAgainOnlyWhenItChanges) {
  std::vector<VoiceLine> lines = {{"sounds/hello", "Привет!", "test"}, {"sounds/bye", "Пока!", "test"}};
  auto r = maker().make(lines);
  EXPECT_EQ(r.spoken, 2);
  EXPECT_EQ(r.failed, 0);
  ASSERT_TRUE(fs::is_regular_file(clip("hello")));
  EXPECT_EQ(head(clip("hello"), 4), "OggS");
  EXPECT_GT(fs::file_size(clip("hello")), 2000u);
  // The write time is kept because the counts alone would not show that the second run left the
  // file untouched.
  const auto made = fs::last_write_time(clip("hello"));

  r = maker().make(lines);
  EXPECT_EQ(r.spoken, 0);
  EXPECT_EQ(r.unchanged, 2);
  EXPECT_EQ(fs::last_write_time(clip("hello")), made);

  // The clip name stays the same and its file still exists, so only the changed text can cause the
  // new speech; "bye" remains the one unchanged line.
  lines[0].text = "Здравствуй!";
  r = maker().make(lines);
  EXPECT_EQ(r.spoken, 1);
  EXPECT_EQ(r.unchanged, 1);

  fs::remove(clip("bye"));  // a clip gone from the pack is spoken again
  EXPECT_EQ(maker().make(lines).spoken, 1);
}

TEST_F(VoiceMakerTest, ARecordedClipWinsAndTheSpokenOneGoes) {
  std::vector<VoiceLine> lines = {{"sounds/hello", "Привет!", "test"}};
  // The spoken clip has to exist first, or its absence at the end would prove nothing.
  ASSERT_EQ(maker().make(lines).spoken, 1);
  // The recording is a WAV and the spoken clip an Ogg file, so the two must be matched by name
  // without the ending.
  testing_support::writeSilentWav(recorded.path() / "sounds/hello.wav", 0.5);
  auto r = maker().make(lines);
  EXPECT_EQ(r.recorded, 1);
  EXPECT_EQ(r.spoken, 0);
  EXPECT_FALSE(fs::exists(clip("hello")));
}

TEST_F(VoiceMakerTest, AProgramThatFailsIsReportedAndLeavesNoClip) {
  engine::log::Capture logs;
  tools::VoiceSettings s = settings();
  s.espeak = "/nonexistent/espeak-ng";
  // Only the speech program is wrong here. The output and work folders are those maker() uses, so
  // the last step also checks that the failed run left nothing behind that makes the line look
  // done.
  tools::VoiceMaker broken(out.path(), work.path(), {}, s);
  auto r = broken.make({{"sounds/hello", "Привет!", "test"}});
  EXPECT_EQ(r.failed, 1);
  EXPECT_FALSE(fs::exists(clip("hello")));
  EXPECT_EQ(logs.count("could not speak sounds/hello (test)"), 1);
  // Once the program works, the line is spoken.
  EXPECT_EQ(maker().make({{"sounds/hello", "Привет!", "test"}}).spoken, 1);
}

}  // namespace
