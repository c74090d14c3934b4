#include "platform/json.h"

namespace pf {

namespace {
const std::string kTooDeep = "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels";

// Bounded by the limit, so the walk itself cannot run out of stack.
bool nestsWithin(const Json& value, int levels) {
  if (!value.is_structured()) return true;
  if (levels == 0) return false;
  for (const Json& child : value)
    if (!nestsWithin(child, levels - 1)) return false;
  return true;
}
}  // namespace

std::optional<Json> decodeJson(std::string_view text, std::string* error) {
  bool tooDeep = false;
  // The parser is iterative, but a value built deeper than the limit would be copied, compared and
  // written recursively: what lies beyond the limit is dropped as it is read.
  auto belowLimit = [&](int depth, Json::parse_event_t event, Json&) {
    bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kJsonDepthLimit) tooDeep = true;
    return !tooDeep;
  };
  try {
    Json value = Json::parse(text, belowLimit);
    if (!tooDeep) return value;
    if (error) *error = kTooDeep;
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

std::optional<std::string> encodeJson(const Json& value) {
  if (!nestsWithin(value, kJsonDepthLimit)) return std::nullopt;
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace pf
