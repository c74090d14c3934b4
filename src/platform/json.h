#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

using Json = nlohmann::json;

// Nothing for text that is not one whole JSON value (empty, cut short, invalid); never throws.
// The reason goes to *error when given.
std::optional<Json> decodeJson(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string encodeJson(const Json& value);

}  // namespace pf
