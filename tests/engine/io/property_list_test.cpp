/*
 * Feeds property list texts to parsePropertyList and checks the value tree or the refusal that
 * comes back. A good text gives a root value that is walked with find() and at(), which also have
 * defined answers for missing keys, indexes past the end and reads of the wrong type. A bad text
 * gives a none value plus a reason in the error string. The plist() helper wraps a body in the
 * usual XML frame, so that most cases show just the part that matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/PropertyList.h"

using namespace engine::io;

namespace {

// The body is inserted unescaped, so it has to be XML itself. The version can be changed to get a
// frame that the parser must refuse.
std::string plist(const std::string& body, const std::string& version = "1.0") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.invalid/PropertyList-1.0.dtd\">\n"
         "<plist version=\"" + version + "\">" + body + "</plist>";
}

}  // namespace

TEST(IoPropertyList, ReadsEveryValueKindNested) {
  std::string error;
  PlistValue root = parsePropertyList(
      "\xEF\xBB\xBF" + plist("<dict>\n"
                             "  <key>name</key><string>  two words  </string>\n"
                             "  <key>count</key><integer> -42 </integer>\n"
                             "  <key>ratio</key><real>2.5e-1</real>\n"
                             "  <key>on</key><true/>\n"
                             "  <!-- a comment between pairs -->\n"
                             "  <key>off</key><false/>\n"
                             "  <key>empty</key><string></string>\n"
                             "  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict>"
                             "<array/></array>\n"
                             "  <key>frames</key><dict><key>b.png</key><dict/><key>a.png</key><dict/></dict>\n"
                             "</dict>"),
      &error);
  ASSERT_TRUE(root.isDict()) << error;
  // Spaces inside a string are part of its value, while those around the integer below are
  // dropped.
  EXPECT_EQ(root.find("name")->asString(), "  two words  ");
  EXPECT_EQ(root.find("count")->asInteger(), -42);
  EXPECT_DOUBLE_EQ(root.find("ratio")->asReal(), 0.25);
  EXPECT_TRUE(root.find("on")->asBool());
  // The kind is checked as well as the value, because asBool() also gives false for a value that
  // is no boolean. The empty string below needs isString() for the same reason.
  EXPECT_TRUE(root.find("off")->isBoolean());
  EXPECT_FALSE(root.find("off")->asBool());
  EXPECT_TRUE(root.find("empty")->isString());
  EXPECT_EQ(root.find("empty")->asString(), "");
  EXPECT_EQ(root.find("missing"), nullptr);

  const PlistValue& list = *root.find("list");
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(0).asInteger(), 1);
  EXPECT_EQ(list.at(1).find("k")->asString(), "v");
  EXPECT_TRUE(list.at(2).isArray());
  // An index past the end gives a none value, so a reader may probe without checking size() first.
  EXPECT_TRUE(list.at(3).isNone());

  // Keys keep document order; wrong-type reads give neutral values.
  const PlistValue& frames = *root.find("frames");
  EXPECT_EQ(frames.keys(), (std::vector<std::string>{"b.png", "a.png"}));
  EXPECT_EQ(root.find("count")->asString(), "");
  EXPECT_FALSE(root.find("name")->asBool());
  EXPECT_EQ(root.find("name")->find("x"), nullptr);
}

TEST(IoPropertyList, RepeatedKeyKeepsTheLastValue) {
  PlistValue root =
      parsePropertyList(plist("<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>"));
  ASSERT_TRUE(root.isDict());
  // The repeated key must replace the first entry and not be listed twice.
  EXPECT_EQ(root.keys().size(), 1u);
  EXPECT_EQ(root.find("a")->asString(), "2");
}

TEST(IoPropertyList, BrokenInputIsRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string text;
    const char* reasonPart;
  };
  // The 500 arrays are all closed again, so the text is well-formed XML and the nesting depth is
  // the sole ground for refusing it.
  std::string deep;
  for (int i = 0; i < 500; ++i) deep += "<array>";
  for (int i = 0; i < 500; ++i) deep += "</array>";
  // Cases about the frame itself are written out in full, since plist() would supply the missing
  // parts. The integer of twenty nines is well-formed but exceeds the 64-bit limit of about
  // 9.2e18.
  const Case cases[] = {
      {"empty text", "", "not XML"},
      {"broken XML", "<plist version=\"1.0\"><dict>", "not XML"},
      {"other root", "<root version=\"1.0\"><dict/></root>", "no <plist>"},
      {"wrong version", plist("<dict/>", "0.9"), "version"},
      {"no version", "<plist><dict/></plist>", "version"},
      {"no root value", plist(""), "no root value"},
      {"two root values", plist("<dict/><dict/>"), "more than one"},
      {"unknown element", plist("<dict><key>d</key><date>2020-01-01T00:00:00Z</date></dict>"), "<date>"},
      {"key without value", plist("<dict><key>a</key></dict>"), "no value"},
      {"two keys in a row", plist("<dict><key>a</key><key>b</key><string/></dict>"), "another <key>"},
      {"value without key", plist("<dict><string>x</string></dict>"), "without a <key>"},
      {"bad integer", plist("<integer>12a</integer>"), "<integer>"},
      {"integer out of range", plist("<integer>99999999999999999999</integer>"), "<integer>"},
      {"empty real", plist("<real> </real>"), "<real>"},
      {"nested too deeply", plist(deep), "deeply"},
  };
  for (const Case& c : cases) {
    std::string error;
    PlistValue v = parsePropertyList(c.text, &error);
    EXPECT_TRUE(v.isNone()) << c.what;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.what << ": " << error;
  }
}
