#include "engine/io/Xml.h"

#include <sstream>

namespace engine::io {

std::string_view stripBom(std::string_view text) {
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  return text;
}

namespace {
// A text of blanks only, alone in its element, is kept as it was written.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
}  // namespace

bool parseXml(pugi::xml_document& doc, std::string_view text, std::string* error) {
  text = stripBom(text);
  pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!r) {
    if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return false;
  }
  if (!doc.document_element()) {
    if (error) *error = "no root element";
    return false;
  }
  return true;
}

std::string writeXml(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  std::string raw = out.str();
  // pugixml ends the last line with "\n"; stored files end at the closing tag.
  while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.pop_back();
  // pugixml writes a carriage return inside a text as it is, and a reader
  // turns it into a line feed: written as a reference it reads back the same.
  // The layout itself holds none, so every one here belongs to a value.
  std::string text;
  text.reserve(raw.size());
  for (char c : raw) {
    if (c == '\r') text += "&#13;";
    else text += c;
  }
  return text;
}

void addDeclaration(pugi::xml_document& doc, const char* encoding) {
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = encoding;
}

}  // namespace engine::io
