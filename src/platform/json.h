#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

using Json = nlohmann::json;

// How deeply arrays and objects may nest, the outermost counted: far above anything the app keeps
// (its own files nest a few levels), and shallow enough for the recursive copy, comparison and dump of
// a value to stay well inside the stack.
inline constexpr int kJsonDepthLimit = 256;

// Nothing for text that is not one whole JSON value (empty, cut short, invalid, nested deeper than
// the limit); never throws, and never builds the part of a value beyond the limit. The reason goes to
// *error when given.
std::optional<Json> decodeJson(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on. Nothing for a value nested
// deeper than the limit, which is never walked beyond it.
std::optional<std::string> encodeJson(const Json& value);

}  // namespace pf
