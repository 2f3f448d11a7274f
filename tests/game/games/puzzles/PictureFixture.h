#pragma once
// Play-throughs of the picture-piece games: the play fixture over the real
// level scenes, with this folder's stand-ins (empty level menus, a recording
// heads-up display) first in the content roots.
#include "tests/support/PlayFixture.h"

namespace puzzle_test {

using testing_support::writeSilentWav;

class PictureFixture : public testing_support::PlayFixture {
 protected:
  void SetUp() override {
    extraRoots.push_back(PUZZLE_TEST_CONTENT_DIR);
    PlayFixture::SetUp();
  }
};

}  // namespace puzzle_test
