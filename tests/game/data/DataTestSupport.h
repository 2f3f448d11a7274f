/*
 * Fixture that points the engine's data folder at a temporary directory and resets the
 * process-wide account and hooks both before and after a test, so that no state passes between
 * tests.
 */
#pragma once
// A data folder of its own for each test, a fresh account and a known
// random sequence.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "tests/support/TestWorld.h"

namespace data_test {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    engine::io::setDataDir(dir.path());
    engine::Random::global().seed(7);
    game::ACCOUNT::Reset();
    game::ACCOUNT::ageChanged = false;
    game::DataHooks::language = game::Language::Unknown;
    game::DataHooks::sendToRoot = nullptr;
  }
  void TearDown() override {
    // Cleared here as well as in the tests that set it, because a failed ASSERT leaves a test
    // early and its hook would go on stopping the saves of later tests.
    engine::io::setBeforeRenameHookForTesting(nullptr);
    game::ACCOUNT::Reset();
    game::DataHooks::sendToRoot = nullptr;
    game::DataHooks::language = game::Language::Unknown;
    engine::io::setDataDir({});
  }
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  testing_support::TempDir dir;
  engine::log::Capture logs;
};

}  // namespace data_test
