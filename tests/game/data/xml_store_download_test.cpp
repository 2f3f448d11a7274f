/*
 * Runs record downloads against a local HTTP server and checks that the caller's callback fires
 * exactly once, with a record or with nothing. The fixture sets up the routes, the server and a
 * tagged camera object, and fetch() starts one download and steps the world until the answer has
 * come. One test walks a table of good and bad answers; the other destroys the camera object while
 * a download is still open.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSettings.h"
#include "game/data/RecordAccount.h"
#include "game/data/XMLStoreClass.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/WaitUntil.h"

using namespace game;

namespace {

// An empty component, there so that the camera object carries one; GetRoot() is later checked to
// lead back to that object.
struct Host : engine::Component {};

class StoreDownloadTest : public data_test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    engine::net::NetSettings::global().reset();
    auto& r = server.routes();
    r.Get("/plain.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<?xml version=\"1.0\"?><RecordAccount><score>12</score></RecordAccount>", "text/xml");
    });
    r.Get("/scrambled.save", [](const httplib::Request&, httplib::Response& res) {
      RecordAccount a;
      a.score = 34;
      // The byte-order mark goes in front of the encoded text, so the loader has to drop it before
      // it decodes.
      res.set_content("\xEF\xBB\xBF" + XMLStoreClass::EncodeString(xml::toXmlText(a)), "text/plain");
    });
    r.Get("/broken.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<RecordAccount><score>1</sc", "text/xml");
    });
    // A fatal failure here also skips the test body, so no case runs against a server that is not
    // up.
    ASSERT_TRUE(server.start());
    engine::Object* cam = world->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Host>();
  }

  struct Outcome {
    // A count and not a flag, so that a second callback shows up as 2.
    int calls = 0;
    std::optional<RecordAccount> record;
  };

  Outcome fetch(const std::string& path, bool scrambled) {
    Outcome out;
    XMLStoreClass::LoadFromURL<RecordAccount>(
        server.url(path),
        [&out](std::optional<RecordAccount> r) {
          ++out.calls;
          out.record = std::move(r);
        },
        scrambled);
    // The world has to be stepped while waiting, since the answer is handed over during its steps.
    // EXPECT is used because the ASSERT macros cannot return from a function with a result.
    EXPECT_TRUE(testing_support::waitUntil([&out] { return out.calls > 0; }, [this] { world.step(1); }));
    world.step(5);  // no second call
    return out;
  }

  // Declared before the world and so destroyed after it: the server outlives whatever the world
  // still has open.
  testing_support::LoopbackServer server;
  testing_support::TestWorld world;
};

}  // namespace

TEST_F(StoreDownloadTest, OutcomesCallBackOnce) {
  struct Case {
    const char* path;
    bool scrambled;
    std::optional<int> score;  // nothing when the download gives no record
  };
  const Case cases[] = {
      {"/plain.xml", false, 12},     {"/scrambled.save", true, 34}, {"/plain.xml", true, std::nullopt},
      {"/broken.xml", false, std::nullopt}, {"/missing.xml", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so the address looked for below must come from this download.
    logs.clear();
    Outcome out = fetch(c.path, c.scrambled);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.record.has_value(), c.score.has_value());
    if (out.record && c.score) {
      EXPECT_EQ(out.record->score, *c.score);
    }
    EXPECT_TRUE(logs.contains("Load From Url=" + server.url(c.path)));
  }
  // A status of 400 or more is logged as an error.
  logs.clear();
  // No route matches this path, so the server answers 404.
  fetch("/missing.xml", false);
  EXPECT_EQ(logs.count(engine::log::Level::Error), 1);
}

TEST_F(StoreDownloadTest, HostIsTheMainCameraAndItsLossEndsTheDownloadWithNothing) {
  EXPECT_EQ(&XMLStoreClass::GetRoot()->object(), world.find("Main Camera"));
  int calls = 0;
  // Starts with a record in it, so the empty result checked below can only have been put there by
  // the callback.
  std::optional<RecordAccount> got = RecordAccount{};
  XMLStoreClass::LoadFromURL<RecordAccount>(server.url("/plain.xml"),
                                            [&](std::optional<RecordAccount> r) {
                                              ++calls;
                                              got = std::move(r);
                                            },
                                            false);
  world->destroy(world.find("Main Camera"));
  world.step(2);
  EXPECT_EQ(calls, 1) << "the caller hears at once that nothing came";
  EXPECT_FALSE(got.has_value());
  // Until the client holds nothing more that could answer.
  auto& http = world->service<engine::net::HttpClient>();
  // Without this wait the last check could pass merely because the server's answer had not arrived
  // yet.
  EXPECT_TRUE(testing_support::waitUntil([&http] { return http.pending() == 0; }, [this] { world.step(1); }));
  world.step(5);
  EXPECT_EQ(calls, 1) << "the answer that comes later is not delivered as well";
  EXPECT_TRUE(logs.contains("went away before the answer")) << logs.all();
}
