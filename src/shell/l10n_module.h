#pragma once
#include <optional>
#include <string>

#include "platform/device_info.h"
#include "platform/file_system.h"
#include "platform/json.h"

namespace shell {

// The interface texts in the device's language, English when that language has no usable file.
class L10nModule {
 public:
  // Two lower-case letters; also the prefix of the localised pictures.
  std::string lang = "en";
  // Text by key; absent until a language file has been loaded.
  std::optional<pf::Json> strings;

  // Chooses the device's language and loads its texts, falling back on English.
  void load(const pf::DeviceInfo& device, pf::FileSystem& files);
  // Loads "data/lang_" + code + ".json" over the running host's files. On failure nothing changes.
  bool loadLanguage(const std::string& code);
  bool loadLanguage(const std::string& code, pf::FileSystem& files);
};

// The code of the device's language: "en" in the simulator, else the preference lower-cased, cut to
// two characters, with "ja" written "jp".
std::string chooseLanguage(const pf::DeviceInfo& device);

}  // namespace shell
