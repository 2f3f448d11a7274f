#pragma once
// Play-throughs of the rotating tiles, the sliding tiles and the shifted
// strips: the play fixture with its stand-ins (empty level menus, a help hand
// without its clip) over the real level scenes and this folder's test scenes.
#include "tests/support/PlayFixture.h"

namespace story_puzzle_test {

using testing_support::at;

class StoryPuzzleFixture : public testing_support::PlayFixture {
 protected:
  void SetUp() override;
};

}  // namespace story_puzzle_test
