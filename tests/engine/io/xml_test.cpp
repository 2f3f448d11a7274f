/*
 * Pins down the exact text writeXml produces and which texts parseXml accepts. The first test
 * builds a tree by hand and compares the whole output, including escaping and the lack of a final
 * newline. The second parses from memory.
 */
#include <gtest/gtest.h>

#include "engine/io/Xml.h"

using namespace engine::io;

TEST(IoXml, WritesDeclarationAndTwoSpaceIndent) {
  pugi::xml_document doc;
  addDeclaration(doc);
  auto root = doc.append_child("Root");
  root.append_child("a").append_child(pugi::node_pcdata).set_value("x < y");
  root.append_child("empty");
  root.append_child("nested").append_child("b").append_child(pugi::node_pcdata).set_value("1");
  EXPECT_EQ(writeXml(doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Root>\n"
            "  <a>x &lt; y</a>\n"
            "  <empty />\n"
            "  <nested>\n"
            "    <b>1</b>\n"
            "  </nested>\n"
            "</Root>");
}

TEST(IoXml, ParseSkipsByteOrderMarkAndRejectsBrokenText) {
  pugi::xml_document doc;
  EXPECT_TRUE(parseXml(doc, "\xEF\xBB\xBF<?xml version=\"1.0\"?><r><a>1</a></r>"));
  EXPECT_STREQ(doc.document_element().name(), "r");
  std::string error;
  for (const char* bad : {"", "<r><a>1</r>", "<r>", "not xml at all"}) {
    // A new document for each text keeps one parse from affecting the next.
    pugi::xml_document d;
    EXPECT_FALSE(parseXml(d, bad, &error)) << bad;
  }
}
