#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

std::string base64Encode(std::string_view bytes);

// Decodes `text`, ignoring whitespace anywhere in it. nullopt for any other
// character outside the alphabet, a length that is not a whole number of
// groups, or padding anywhere but at the end.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine::io
