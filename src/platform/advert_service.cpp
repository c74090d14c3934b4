/*
 * Lists an event as name and value strings; names in extra that repeat are kept, not merged.
 */
#include "platform/advert_service.h"

namespace pf {

std::vector<std::pair<std::string, std::string>> AdvertEvent::fields() const {
  std::vector<std::pair<std::string, std::string>> out = {
      {"provider", provider}, {"type", type}, {"isError", isError ? "true" : "false"}, {"response", response}};
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

}  // namespace pf
