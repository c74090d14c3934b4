/*
 * Keeps one shared settings object, made on first use, and builds separate ones for a named
 * edition.
 */
#include "shell/settings.h"

namespace shell {

Settings& settings() {
  static Settings s;
  return s;
}

bool parentalPopupCheck(std::string_view model) { return model.starts_with("iP"); }

Settings settingsForEdition(const std::optional<std::string>& edition) {
  Settings s;
  if (edition) s.AppType = *edition;
  return s;
}

}  // namespace shell
