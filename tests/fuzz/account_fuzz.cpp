// The account store: a stored file in the scrambled and in the plain form,
// and the sums the game takes over its results.
#include "game/data/ACCOUNT.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::scratch();
  const std::string_view bytes = fuzz::text(data, size);
  for (bool scrambled : {true, false}) {
    auto record = game::XMLStoreClass::Deserialize<game::RecordAccount>(bytes, scrambled);
    if (!record) continue;
    game::ACCOUNT account;
    account.record = std::move(*record);
    account.clampResults();
    (void)account.getStars();
    (void)account.getLevel();
    (void)account.getCompleteSceneCount();
    account.addResults("fuzz", 0);
    // What is written reads back.
    (void)game::XMLStoreClass::Deserialize<game::RecordAccount>(game::xml::toXmlText(account.record), false);
  }
  return 0;
}
