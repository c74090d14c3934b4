// The language files: any device language and any bytes in its file give that language's texts when
// the file holds an object, and the English ones otherwise; loaded texts survive an encode and a load.
// Input: the device's language preference, a line break, the file.
#include <algorithm>

#include "fuzz_support.h"
#include "platform/file_system.h"
#include "platform/headless/fixed_device_info.h"
#include "platform/json.h"
#include "shell/l10n_module.h"

namespace {
const char* kEnglish = R"({"Adults":"Adults only","Sound":"Sound"})";

bool plainCode(const std::string& code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::require;
  static fuzzing::Folders folders;
  std::string_view input = fuzzing::bytes(data, size);
  size_t cut = input.find('\n');
  std::string preference(input.substr(0, std::min(cut, size_t(16))));
  std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  fuzzing::Folders::empty(folders.res() + "/data");
  fuzzing::Folders::put(folders.res() + "/data/lang_en.json", kEnglish);
  pf::HostConfig config;
  config.language = preference;
  pf::FixedDeviceInfo device(config);
  std::string code = shell::chooseLanguage(device);
  bool written = plainCode(code);
  if (written) fuzzing::Folders::put(folders.res() + "/data/lang_" + code + ".json", text);

  pf::FileSystem files(folders.res(), folders.docs());
  shell::L10nModule l10n;
  l10n.load(device, files);

  std::optional<pf::Json> own = written ? pf::decodeJson(text) : std::nullopt;
  bool usable = own && own->is_object();
  if (code == "en" && written) {
    // The file took the English one's place: with it unusable there is nothing to fall back on.
    require(l10n.lang == "en", "English stays English");
    require(usable ? l10n.strings == own : !l10n.strings, "the English file is used when it can be");
    if (!usable) return 0;
  } else if (usable) {
    require(l10n.lang == code && l10n.strings == own, "a language file holding an object is used");
  } else {
    require(l10n.lang == "en" && l10n.strings == pf::Json::parse(kEnglish), "anything else gives English");
  }

  std::optional<std::string> encoded = pf::encodeJson(*l10n.strings);
  require(encoded.has_value(), "decoded texts encode");
  fuzzing::Folders::put(folders.res() + "/data/lang_rt.json", *encoded);
  shell::L10nModule again;
  require(again.loadLanguage("rt", files) && again.strings == l10n.strings, "texts survive an encode and a load");
  return 0;
}
