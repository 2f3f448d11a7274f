/*
 * Pins down the XML text of records, the scrambled file form and the rules for loading, saving and
 * falling back. Records list their fields through a fields() template, which the XML mapping uses
 * for writing as well as reading. The store adds a byte-order mark to plain files, and for
 * scrambled ones mixes filler bytes into the text before encoding it as base64. File names are
 * resolved against a process-wide data folder, so tests that point it elsewhere have to mind what
 * runs after them. Damaged input gives an empty result, while a failed save throws.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Base64.h"
#include "game/data/RecordAccount.h"
#include "game/data/XMLStoreClass.h"
#include "tests/game/data/DataTestSupport.h"

namespace fs = std::filesystem;
using namespace game;
using engine::io::readFile;

namespace {

// A text record of the shape the interface-text files use.
struct TestText {
  // Names the element of one record; a list of them gets the root ArrayOfTestText.
  static constexpr const char* kXmlName = "TestText";
  std::optional<std::string> key;
  std::optional<std::string> en;
  std::optional<std::string> ru;
  template <class V>
  void fields(V& v) {
    // The strings are the element names, and the order of these calls is the order of the elements
    // in the written text. Reordering them changes the file format.
    v("key", key);
    v("en", en);
    v("ru", ru);
  }
  // Compares the optionals as such, so an absent text and an empty one are unequal.
  bool operator==(const TestText&) const = default;
};

// One field of each kind the mapping knows.
struct Mixed {
  static constexpr const char* kXmlName = "Mixed";
  // This default and the 42 below are deliberately not blank or zero: they show whether a field
  // missing from the XML was left alone or reset.
  std::string name = "ctor";
  int32_t count = 42;
  int64_t big = 0;
  bool flag = false;
  float ratio = 0;
  SEX sex = SEX::UNKNOWN;
  std::optional<std::vector<std::string>> words;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("count", count);
    v("big", big);
    v("flag", flag);
    v("ratio", ratio);
    v("sex", sex);
    v("words", words);
  }
};

// Has to stay in step with kSampleAccountXml below. The list quest_complete_ids is left unset on
// purpose, to cover an absent array, and the negative money value covers a sign.
RecordAccount sampleAccount() {
  RecordAccount a;
  a.sex = SEX::FEMALE;
  a.money = Money{3, 0, -2};
  a.score = 17;
  RecordResult r;
  r.scene_id = "level-1";
  r.stars = 2;
  r.fails_inrow = 0;
  r.first_win_time = 133497216000000000LL;
  a.results = std::vector<RecordResult>{r};
  a.musicOn = true;
  a.soundOn = false;
  a.language = Language::English;
  a.microphoneOn = false;
  a.puzzle_ixs = std::vector<int32_t>{2, 0, 1};
  a.age = 5;
  return a;
}

// Written by hand from the file format's rules: fields in declaration order,
// enumerations by name, flags as true/false, arrays with one element per item
// named after the item type, an absent array left out.
const char* kSampleAccountXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<RecordAccount xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <sex>FEMALE</sex>\n"
    "  <money>\n"
    "    <ingame>3</ingame>\n"
    "    <real>0</real>\n"
    "    <special>-2</special>\n"
    "  </money>\n"
    "  <score>17</score>\n"
    "  <results>\n"
    "    <RecordResult>\n"
    "      <scene_id>level-1</scene_id>\n"
    "      <stars>2</stars>\n"
    "      <fails_inrow>0</fails_inrow>\n"
    "      <first_win_time>133497216000000000</first_win_time>\n"
    "    </RecordResult>\n"
    "  </results>\n"
    "  <musicOn>true</musicOn>\n"
    "  <soundOn>false</soundOn>\n"
    "  <language>English</language>\n"
    "  <microphoneOn>false</microphoneOn>\n"
    "  <puzzle_ixs>\n"
    "    <int>2</int>\n"
    "    <int>0</int>\n"
    "    <int>1</int>\n"
    "  </puzzle_ixs>\n"
    "  <age>5</age>\n"
    "</RecordAccount>";

// Compares the written texts, so the check covers what the XML mapping carries, and a mismatch
// prints as readable XML.
void expectSameAccount(const RecordAccount& a, const RecordAccount& b) {
  EXPECT_EQ(xml::toXmlText(a), xml::toXmlText(b));
}

using StoreTest = data_test::DataFolderTest;

}  // namespace

TEST_F(StoreTest, AccountRecordMatchesHandWrittenFileBothWays) {
  // An exact comparison: indentation, attribute order and the missing line break at the end all
  // count.
  EXPECT_EQ(xml::toXmlText(sampleAccount()), kSampleAccountXml);

  auto read = xml::fromXmlText<RecordAccount>(kSampleAccountXml);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sex, SEX::FEMALE);
  EXPECT_EQ(read->money, (Money{3, 0, -2}));
  ASSERT_TRUE(read->results);
  ASSERT_EQ(read->results->size(), 1u);
  EXPECT_EQ((*read->results)[0].scene_id, "level-1");
  EXPECT_EQ((*read->results)[0].first_win_time, 133497216000000000LL);
  // The sample has no such element, and that reads as an absent list, not as an empty one.
  EXPECT_FALSE(read->quest_complete_ids);
  EXPECT_EQ(read->language, Language::English);
  EXPECT_EQ(read->puzzle_ixs, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(read->age, 5);

  // The plain file is that text after a UTF-8 byte-order mark.
  XMLStoreClass::SaveToXml(&*read, "plain.xml");
  EXPECT_EQ(readFile(file("plain.xml")), std::string("\xEF\xBB\xBF") + kSampleAccountXml);
}

TEST_F(StoreTest, ListOfTextsKeepsAbsentAgainstEmpty) {
  const char* text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<ArrayOfTestText xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
      "  <TestText>\n"
      "    <key>no</key>\n"
      "    <en>no &amp; &lt;none&gt;</en>\n"
      "    <ru>нет</ru>\n"
      "  </TestText>\n"
      "  <TestText>\n"
      "    <key>blank</key>\n"
      "    <en />\n"
      "  </TestText>\n"
      "</ArrayOfTestText>";
  // The second record has an empty "en" and no "ru": the first is written as an empty element, the
  // second leaves no element at all. That difference is what lets reading restore both states.
  std::vector<TestText> list{{"no", "no & <none>", "нет"}, {"blank", "", std::nullopt}};
  EXPECT_EQ(xml::toXmlText(list), text);
  auto back = xml::fromXmlText<std::vector<TestText>>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
  EXPECT_TRUE((*back)[1].en.has_value());
  EXPECT_FALSE((*back)[1].ru.has_value());
}

// Plain files keep the whole name. The scrambled form holds one byte per character, so each
// character outside ASCII comes back as a single question mark: the six Cyrillic letters give six,
// and the emoji gives one although it takes four bytes in UTF-8.
TEST_F(StoreTest, RoundTripsPlainAndScrambled) {
  struct Case {
    const char* label;
    std::string name;
    std::string scrambledName;  // what the scrambled form gives back
  };
  const Case cases[] = {
      {"ascii", "Hello <world> & \"friends\"", "Hello <world> & \"friends\""},
      {"empty", "", ""},
      {"cyrillic", "привет!", std::string(6, '?') + "!"},
      {"mixed", "a€b😀c", "a?b?c"},
      // A carriage return was written raw and read back as a line feed.
      {"carriage returns", "a\rb\r\nc\r", "a\rb\r\nc\r"},
      {"only a carriage return", "\r", "\r"},
      {"only blanks", " \t ", " \t "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Mixed m;
    m.name = c.name;
    m.count = -7;
    // This is 2^53 + 1, which a double cannot hold, so the test fails if the number passes through
    // floating point on its way.
    m.big = 9007199254740993LL;
    m.flag = true;
    m.ratio = 0.1f;
    m.sex = SEX::MALE;
    // The empty second item must survive too; a reader that dropped empty elements would return
    // one word.
    m.words = std::vector<std::string>{"x", ""};

    XMLStoreClass::SaveToXml(&m, "m.xml");
    auto plain = XMLStoreClass::LoadFromXml<Mixed>("m.xml");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, c.name);
    EXPECT_EQ(plain->count, -7);
    EXPECT_EQ(plain->big, 9007199254740993LL);
    EXPECT_TRUE(plain->flag);
    // Exact equality on purpose: the text must carry enough digits to give back the same float.
    EXPECT_EQ(plain->ratio, 0.1f);
    EXPECT_EQ(plain->sex, SEX::MALE);
    EXPECT_EQ(plain->words, m.words);

    XMLStoreClass::SaveToEncrypted(&m, "m.save");
    auto scrambled = XMLStoreClass::LoadFromEncrypted<Mixed>("m.save");
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->name, c.scrambledName);
    EXPECT_EQ(scrambled->big, 9007199254740993LL);
    EXPECT_EQ(scrambled->words, m.words);
  }
}

// Takes a scrambled file apart layer by layer: byte-order mark, base64, then text and filler bytes
// in turn. The text "<?" is thus stored as '<', filler, '?', filler.
TEST_F(StoreTest, ScrambledFileLayout) {
  const RecordAccount a = sampleAccount();
  XMLStoreClass::SaveToEncrypted(&a, "one.save");
  XMLStoreClass::SaveToEncrypted(&a, "two.save");
  const std::string one = *readFile(file("one.save"));
  const std::string two = *readFile(file("two.save"));
  EXPECT_NE(one, two);  // the filler bytes differ

  ASSERT_EQ(one.substr(0, 3), "\xEF\xBB\xBF");
  // Drops the three bytes of the mark, which are not part of the base64 text.
  const std::string body = one.substr(3);
  EXPECT_EQ(body.find_first_of("\r\n "), std::string::npos);  // no line breaks
  auto mixed = engine::io::base64Decode(body);
  ASSERT_TRUE(mixed);
  // Even bytes are the text, odd bytes filler below 128.
  std::string even;
  for (size_t i = 0; i < mixed->size(); ++i) {
    if (i % 2 == 0) even += (*mixed)[i];
    else EXPECT_LT(static_cast<unsigned char>((*mixed)[i]), 128u);
  }
  // The scrambled text declares utf-16 although it holds one byte per character. The sample
  // account is pure ASCII, so the even bytes can be compared with it directly.
  std::string expected = xml::toXmlText(a, "utf-16");
  // 39 is the length of the XML declaration alone.
  EXPECT_EQ(expected.substr(0, 39), "<?xml version=\"1.0\" encoding=\"utf-16\"?>");
  EXPECT_EQ(even, expected);
  EXPECT_EQ(XMLStoreClass::DecodeString(body), expected);

  // Different filler must not matter: both files have to load as the same account.
  expectSameAccount(*XMLStoreClass::LoadFromEncrypted<RecordAccount>("one.save"), a);
  expectSameAccount(*XMLStoreClass::LoadFromEncrypted<RecordAccount>("two.save"), a);
}

TEST_F(StoreTest, DecodedLengthIsHalfRoundedDown) {
  // Five bytes: text "ab" and one filler after "a", then a lone third byte.
  const std::string odd = engine::io::base64Encode(std::string("a\x05" "b\x7F" "c", 5));
  // Five bytes halve to two characters, so the bytes at 0 and 2 are read and the one at 4 is
  // dropped.
  EXPECT_EQ(XMLStoreClass::DecodeString(odd), "ab");
  EXPECT_EQ(XMLStoreClass::DecodeString(""), "");
  // Encoding from text turns the accented letter into one question mark. The next check encodes
  // its two UTF-8 bytes directly, and there each byte above 127 gives its own.
  EXPECT_EQ(XMLStoreClass::Base64ToString(XMLStoreClass::GetBase64("hé")), "h?");
  EXPECT_EQ(XMLStoreClass::Base64ToString(engine::io::base64Encode("\xC3\xA9")), "??");
}

TEST_F(StoreTest, BrokenFilesGiveNothing) {
  const RecordAccount a = sampleAccount();
  XMLStoreClass::SaveToEncrypted(&a, "good.save");
  const std::string good = *readFile(file("good.save"));
  const std::string plainXml = std::string("\xEF\xBB\xBF") + kSampleAccountXml;

  struct Case {
    const char* label;
    std::string bytes;
    bool scrambled;
  };
  // The two cuts fail at different layers. With 400 base64 characters after the mark the file has
  // 403 bytes. The first cut keeps 403 / 2 + 1 = 202, leaving 199 characters, which is no multiple
  // of four. The second keeps 3 + 400 / 8 * 4 = 203, so 50 whole groups decode and it is the XML
  // that ends too soon. The binary junk needs its explicit length because its first byte is zero.
  const Case cases[] = {
      {"bad base64", "\xEF\xBB\xBF" "AAA$AAAA", true},
      {"plain XML read as scrambled", plainXml, true},
      {"foreign root scrambled", XMLStoreClass::EncodeString("<?xml version=\"1.0\"?><RecordApps />"), true},
      {"foreign root plain", "<?xml version=\"1.0\"?><RecordApps><age>3</age></RecordApps>", false},
      {"truncated scrambled, mid group", good.substr(0, good.size() / 2 + 1), true},
      {"truncated scrambled, whole groups", good.substr(0, 3 + (good.size() - 3) / 8 * 4), true},
      {"truncated plain", plainXml.substr(0, plainXml.size() - 20), false},
      {"empty file", "", true},
      {"empty plain file", "", false},
      {"scrambled read as plain", good, false},
      {"bad number", "<RecordAccount><score>many</score></RecordAccount>", false},
      {"bad enum", "<RecordAccount><sex>OTHER</sex></RecordAccount>", false},
      {"bad flag", "<RecordAccount><musicOn>yes</musicOn></RecordAccount>", false},
      {"binary junk", std::string("\x00\xFF\x10\x80", 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing_support::TempDir d;
    d.write("f", c.bytes);
    // Each case reads from a folder of its own, so no file of an earlier case can answer.
    engine::io::setDataDir(d.path());
    EXPECT_FALSE(c.scrambled ? XMLStoreClass::LoadFromEncrypted<RecordAccount>("f")
                             : XMLStoreClass::LoadFromXml<RecordAccount>("f"));
    // The same bytes again without a file, by the path that takes text directly; both ways must
    // refuse them.
    EXPECT_FALSE(XMLStoreClass::Deserialize<RecordAccount>(c.bytes, c.scrambled));
  }
  // The folder of the last case went out of scope with the loop, so the fixture's own is put back
  // before the checks for missing files.
  engine::io::setDataDir(dir.path());
  EXPECT_FALSE(XMLStoreClass::LoadFromXml<RecordAccount>("missing.xml"));
  EXPECT_FALSE(XMLStoreClass::LoadFromEncrypted<RecordAccount>("missing.save"));
  EXPECT_EQ(logs.count(engine::log::Level::Error), 0);  // loading failures are quiet
}

TEST_F(StoreTest, MissingElementsKeepConstructorValuesAndExtrasAreSkipped) {
  // An unknown element is passed over with everything inside it, and the fields after it are still
  // read. The flag given as 1 counts as true, whereas "yes" is refused above.
  auto m = xml::fromXmlText<Mixed>(
      "<Mixed><unknown><deep>1</deep></unknown><count>5</count><flag>1</flag><extra/></Mixed>");
  ASSERT_TRUE(m);
  // There was no such element, so the initializer's value stays, while the count of 42 was
  // replaced by 5.
  EXPECT_EQ(m->name, "ctor");
  EXPECT_EQ(m->count, 5);
  EXPECT_TRUE(m->flag);
  EXPECT_FALSE(m->words);

  // An account file from before the age field reads age 0.
  auto old = xml::fromXmlText<RecordAccount>("<RecordAccount><musicOn>true</musicOn></RecordAccount>");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->age, 0);
  EXPECT_TRUE(old->musicOn);
  EXPECT_FALSE(old->soundOn);
}

// A null record means "no file": saving it removes what is there, and does nothing if there is
// nothing to remove.
TEST_F(StoreTest, SavingNothingDeletesTheFile) {
  const Mixed m;
  XMLStoreClass::SaveToXml(&m, "a.xml");
  XMLStoreClass::SaveToEncrypted(&m, "b.save");
  ASSERT_TRUE(fs::exists(file("a.xml")));
  // The type has to be spelled out because a null pointer gives the compiler nothing to deduce it
  // from.
  XMLStoreClass::SaveToXml<Mixed>(nullptr, "a.xml");
  XMLStoreClass::SaveToEncrypted<Mixed>(nullptr, "b.save");
  EXPECT_FALSE(fs::exists(file("a.xml")));
  EXPECT_FALSE(fs::exists(file("b.save")));
  EXPECT_NO_THROW(XMLStoreClass::SaveToXml<Mixed>(nullptr, "never.xml"));
  EXPECT_FALSE(fs::exists(file("never.xml")));
}

TEST_F(StoreTest, FailedSaveThrowsWithThePath) {
  // The data folder is a plain file, so nothing can be written below it.
  const auto blocker = dir.write("blocker", "x");
  engine::io::setDataDir(blocker);
  const Mixed m;
  // Written as try and catch because the message and the cause are checked, not just the type.
  try {
    XMLStoreClass::SaveToXml(&m, "m.xml");
    FAIL() << "no error";
  } catch (const StoreSaveError& e) {
    EXPECT_EQ(std::string(e.what()), "Could Not Serialize object to " + blocker.string() + "/m.xml");
    EXPECT_FALSE(e.cause().empty());
  }
  EXPECT_THROW(XMLStoreClass::SaveToEncrypted(&m, "m.save"), StoreSaveError);
}

TEST_F(StoreTest, ResourceNamesAndFallbackOrder) {
  // The resource name is cut at the first dot, not the last, so differently suffixed file names
  // can share one packaged text.
  EXPECT_EQ(XMLStoreClass::resourceName("reri.Pompolini.bonbarra.localizations.xml"), "xml/reri");
  EXPECT_EQ(XMLStoreClass::resourceName("other-apps.xml"), "xml/other-apps");
  EXPECT_EQ(XMLStoreClass::resourceName("plain"), "xml/plain");
  // The path ends in a slash, so a file name can be appended as it is.
  EXPECT_EQ(XMLStoreClass::getPath(), dir.path().string() + "/");

  testing_support::TempDir pack;
  pack.write("xml/packed.xml", "<?xml version=\"1.0\"?><Mixed><name>from pack</name></Mixed>");
  pack.write("xml/broken.xml", "<Mixed><name>oops</Mixed>");
  // The pack folder is handed to this world alone, and the resource look-ups below take no world
  // argument, so it has to stay alive until the end of the test.
  testing_support::TestWorld world({pack.path()});

  Mixed fallback;
  fallback.name = "fallback";
  // Neither file nor resource: the fallback itself, and no file is written.
  EXPECT_EQ(XMLStoreClass::LoadAndSave(fallback, "nothing.xml").name, "fallback");
  EXPECT_FALSE(fs::exists(file("nothing.xml")));
  // The resource when there is no file.
  EXPECT_EQ(XMLStoreClass::LoadAndSave(fallback, "packed.cache.xml").name, "from pack");
  // The file first.
  Mixed stored;
  // From here on packed.cache.xml exists as a file while its resource, xml/packed, is still there,
  // so the next load shows which one wins.
  stored.name = "from file";
  XMLStoreClass::SaveToXml(&stored, "packed.cache.xml");
  EXPECT_EQ(XMLStoreClass::LoadAndSave(fallback, "packed.cache.xml").name, "from file");
  // A broken packaged text is reported, not thrown.
  EXPECT_FALSE(XMLStoreClass::LoadFromResources<Mixed>("broken.xml"));
  EXPECT_TRUE(logs.contains("xml/broken"));
  // The broken resource counts like a missing one, and the order moves on to the fallback.
  EXPECT_EQ(XMLStoreClass::LoadAndSave(fallback, "broken.xml").name, "fallback");
}

TEST_F(StoreTest, CloneIsDeep) {
  // The results sit in a list inside the record, so a copy that shared the list would show the 3
  // written through b in a as well.
  RecordAccount a = sampleAccount();
  RecordAccount b = XMLStoreClass::Clone(a);
  (*b.results)[0].stars = 3;
  EXPECT_EQ((*a.results)[0].stars, 2);
  EXPECT_EQ(XMLStoreClass().getSuffix(), ".xml");
}
