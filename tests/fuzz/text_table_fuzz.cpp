// The interface-text table: a download or cache file merged over the built-in table.
#include "game/data/RecordLocalization.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  fuzz::scratch();
  auto table = game::XMLStoreClass::Deserialize<game::RecordLocalization::Table>(fuzz::text(data, size), false);
  if (!table) return 0;
  // Input entries go in as the second argument, over the built-in table. The merged table is then
  // written as XML and read again.
  const auto merged = game::RecordLocalization::Merge(game::RecordLocalization::BuiltIn(), *table);
  for (const auto& s : *table) {
    (void)s.getString();
    // The key is optional in a parsed entry, so the lookup is made just for entries that carry
    // one.
    if (s.key) (void)game::RecordLocalization::getStringLoc(*s.key);
  }
  (void)game::XMLStoreClass::Deserialize<game::RecordLocalization::Table>(game::xml::toXmlText(merged), false);
  return 0;
}
