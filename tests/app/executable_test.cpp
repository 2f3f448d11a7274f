// The real game binary, run headless the way the play-throughs and CI run it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int code = -1;
  std::string output;  // standard output and error
};

// Runs the binary with `args` (shell words) under `env` (e.g. "env -u DISPLAY").
GameRun runGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " '" STORYGAME_EXE "' " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A fresh output folder for one test.
fs::path outDir(const std::string& name) {
  fs::path d = fs::path(TEST_OUTPUT_DIR) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Width and height of a PNG file, or 0 by 0 when it does not load as one.
std::pair<int, int> pngSize(const fs::path& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) return {0, 0};
  if (!IMG_isPNG(rw)) {
    SDL_RWclose(rw);
    return {0, 0};
  }
  SDL_Surface* s = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (!s) return {0, 0};
  std::pair<int, int> size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

int lineCount(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

TEST(Executable, HeadlessRunWritesTheLastFrameAndEveryKthFrame) {
  fs::path dir = outDir("headless");
  writeFile(dir / "play.txt", "0.02 tap 0 512,384\n3f key back\n");
  // The game's saves go to the test's own folder, never to the user's.
  GameRun r = runGame("--headless --frames 5 --fixed-step 0.0166667 --data-dir '" + (dir / "data").string() +
                  "' --script '" + (dir / "play.txt").string() +
                  "' --screenshot '" + (dir / "last.png").string() + "' --screenshot-every 2 '" +
                  (dir / "every").string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("ran 5 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("input script played to its end"), std::string::npos) << r.output;
  EXPECT_EQ(pngSize(dir / "last.png"), std::make_pair(1024, 768));
  EXPECT_EQ(pngSize(dir / "every" / "frame-000002.png"), std::make_pair(1024, 768));
  EXPECT_EQ(pngSize(dir / "every" / "frame-000004.png"), std::make_pair(1024, 768));
  EXPECT_FALSE(fs::exists(dir / "every" / "frame-000003.png"));
  EXPECT_TRUE(fs::exists(dir / "data" / "account.save"));
}

// The random source differs from start to start unless --seed is given: the
// filler bytes of the scrambled account of a fresh start come from it.
TEST(Executable, EachStartIsRandomUnlessASeedIsGiven) {
  auto start = [](const std::string& name, const std::string& seed) {
    fs::path dir = outDir("seed-" + name);
    fs::remove_all(dir / "data");
    GameRun r = runGame("--headless --frames 2 --fixed-step 0.0166667 " + seed + " --data-dir '" +
                        (dir / "data").string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir / "data" / "account.save", std::ios::binary);
    return std::make_pair(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), r.output);
  };
  const auto a = start("a", ""), b = start("b", ""), c = start("c", "--seed 7"), d = start("d", "--seed 7");
  ASSERT_FALSE(a.first.empty());
  EXPECT_NE(a.first, b.first) << "two starts drew the same numbers";
  EXPECT_EQ(c.first, d.first) << "the same seed played differently";
  EXPECT_NE(c.second.find("random seed 7"), std::string::npos) << c.second;
}

// A folder where the save file belongs once stopped the game with an uncaught
// exception: it is set aside and the game starts on a fresh account.
TEST(Executable, AFolderInPlaceOfTheSaveFileIsSetAside) {
  fs::path dir = outDir("save-folder");
  fs::create_directories(dir / "data" / "account.save" / "inside");
  GameRun r = runGame("--headless --frames 3 --fixed-step 0.0166667 --data-dir '" + (dir / "data").string() + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("account.save cannot be read; kept as account.save.bad"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::is_directory(dir / "data" / "account.save.bad" / "inside"));
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "account.save"));
}

TEST(Executable, WithoutADisplayItSaysSoAndRunsHeadless) {
  fs::path dir = outDir("no-display");
  GameRun r = runGame("--frames 2 --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                      (dir / "last.png").string() + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("storygame: no display available, running headless\n"), std::string::npos) << r.output;
  EXPECT_EQ(pngSize(dir / "last.png"), std::make_pair(1024, 768));
}

TEST(Executable, BadInputOnTheCommandLineIsOneLineAndExitCode2) {
  fs::path dir = outDir("bad");
  writeFile(dir / "bad.txt", "0 tap 0 1,1\n\n1 wiggle 0\n");
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--fly", "unknown option \"--fly\""},
      {"--frames many", "--frames: expected a whole number"},
      {"--headless --script '" + (dir / "bad.txt").string() + "'",
       (dir / "bad.txt").string() + ":3: unknown command \"wiggle\""},
      {"--headless --script '" + (dir / "none.txt").string() + "'", "cannot read the input script"},
  };
  for (const Case& c : cases) {
    GameRun r = runGame(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// --help tells a player where the game keeps the progress between runs (the
// folder a run without --data-dir really writes to) and what each exit code means.
TEST(Executable, HelpNamesTheDefaultDataFolderAndTheExitCodes) {
  const fs::path xdg = outDir("help-xdg");
  struct Case {
    std::string env;
    std::string says;
  } cases[] = {
      {"env XDG_DATA_HOME='" + xdg.string() + "' HOME=/home/kid", "The default is " + (xdg / "storygame").string() + "\n"},
      {"env -u XDG_DATA_HOME HOME=/home/kid", "The default is /home/kid/.local/share/storygame\n"},
  };
  for (const Case& c : cases) {
    GameRun r = runGame("--help", c.env);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.env << "\n" << r.output;
    EXPECT_NE(r.output.find("the player's progress and the age answer"), std::string::npos) << r.output;
    for (const char* code : {"Exit codes:\n  0  ", "\n  1  ", "\n  2  "})
      EXPECT_NE(r.output.find(code), std::string::npos) << code << "\n" << r.output;
  }

  GameRun run = runGame("--headless --frames 2 --fixed-step 0.0166667", cases[0].env);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::is_regular_file(xdg / "storygame" / "account.save")) << run.output;
}
