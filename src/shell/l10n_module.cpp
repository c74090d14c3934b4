/*
 * Chooses a two-letter language from the device and loads its texts, falling back to English when
 * the file is absent or not a JSON object.
 */
#include "shell/l10n_module.h"

#include <cctype>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

namespace shell {

std::string chooseLanguage(const pf::DeviceInfo& device) {
  // The platform reports one preference: Android's preferred locale there, the interface language elsewhere.
  std::string text = device.isSimulator() ? "en" : device.languagePreference();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  pf::log("lang: " + text);
  // "ja-JP" is lowered to "ja-jp", cut to "ja" and becomes "jp", the code used in the file name;
  // "en-US" becomes "en".
  std::string code = text.substr(0, 2);
  return code == "ja" ? "jp" : code;
}

void L10nModule::load(const pf::DeviceInfo& device, pf::FileSystem& files) {
  // Set before loading, so lang names a language even when no file can be read.
  lang = chooseLanguage(device);
  if (loadLanguage(lang, files)) return;
  lang = "en";
  if (!loadLanguage("en", files)) pf::log("lang: no English texts either");
}

bool L10nModule::loadLanguage(const std::string& code) {
  return loadLanguage(code, *pf::services().files);
}

bool L10nModule::loadLanguage(const std::string& code, pf::FileSystem& files) {
  std::string name = "data/lang_" + code + ".json";
  std::optional<std::string> text = files.read(pf::Folder::Resources, name);
  if (!text) {
    pf::log("lang: no file " + name);
    return false;
  }
  std::optional<pf::Json> decoded = pf::decodeJson(*text);
  if (!decoded || !decoded->is_object()) {
    pf::log("lang: " + name + " holds no JSON object");
    return false;
  }
  // Reached only once the file has decoded, so a failed switch keeps the earlier language and
  // texts together.
  lang = code;
  strings = std::move(*decoded);
  return true;
}

}  // namespace shell
