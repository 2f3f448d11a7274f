/*
 * Writes bare level menus and a touch-catching help hand into the temporary content folder, then
 * runs the play fixture's own set-up.
 */
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

#include <string>

namespace story_puzzle_test {

void StoryPuzzleFixture::SetUp() {
  for (const char* menu : {"MENU-INTRO", "MENU-WIN", "MENU-FAIL"})
    content.write(std::string("templates/") + menu + ".json",
                  std::string(R"({"object": {"name": ")") + menu + R"("}})");
  // The help hand: the whole screen catches the first touch.
  content.write("templates/HELP-PUZZLE.json", R"({"object": {
    "name": "HELP-PUZZLE", "position": [0, 0, -20],
    "components": [{"type": "GamePuzzle_Helper"}, {"type": "BoxCollider", "size": [4000, 4000, 1]}],
    "children": [{"name": "finger-pic"}]}})");
  extraRoots.push_back(PUZZLE_TEST_CONTENT_DIR);
  // Comes last, so the templates and the extra root are in place before the base set-up starts.
  PlayFixture::SetUp();
}

}  // namespace story_puzzle_test
