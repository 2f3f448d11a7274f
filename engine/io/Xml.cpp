#include "engine/io/Xml.h"

#include <sstream>

namespace engine::io {

std::string_view stripBom(std::string_view text) {
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  return text;
}

bool parseXml(pugi::xml_document& doc, std::string_view text, std::string* error) {
  text = stripBom(text);
  pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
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
  std::string text = out.str();
  // pugixml ends the last line with "\n"; stored files end at the closing tag.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void addDeclaration(pugi::xml_document& doc, const char* encoding) {
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = encoding;
}

}  // namespace engine::io
