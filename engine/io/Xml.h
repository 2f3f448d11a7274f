#pragma once
// XML helpers over pugixml: parse from memory, write with the indentation
// the stored files use (two spaces a level, one element a line).
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine::io {

// Parses `text` (a leading UTF-8 byte-order mark is skipped). False with a
// description in `error` when the text is not well-formed XML.
bool parseXml(pugi::xml_document& doc, std::string_view text, std::string* error = nullptr);

// The document as text: the declaration it holds, two-space indentation, "\n"
// line ends, no byte-order mark. A carriage return in a value is written as
// "&#13;", so that it reads back as itself.
std::string writeXml(const pugi::xml_document& doc);

// Adds `<?xml version="1.0" encoding="..."?>` as the document's first node.
void addDeclaration(pugi::xml_document& doc, const char* encoding = "utf-8");

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// `text` without a leading UTF-8 byte-order mark.
std::string_view stripBom(std::string_view text);

}  // namespace engine::io
