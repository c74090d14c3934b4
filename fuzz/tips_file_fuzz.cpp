// The parent zone's tips file: any bytes in "data/Tips_" + lang + ".json" give the day's tip when the
// file holds a list and that entry is a text, and nothing otherwise; a list survives an encode and a
// load. Input: two bytes of the day of the year (any value, negative included), then the file.
#include <cstring>

#include "fuzz_support.h"
#include "platform/file_system.h"
#include "platform/json.h"
#include "shell/tip_of_the_day.h"

namespace {
std::optional<std::string> expectedTip(const std::optional<pf::Json>& tips, int day) {
  if (!tips || !tips->is_array() || tips->empty()) return std::nullopt;
  long n = long(tips->size());
  const pf::Json& tip = (*tips)[size_t(((day % n) + n) % n)];
  return tip.is_string() ? std::optional<std::string>(tip.get<std::string>()) : std::nullopt;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::require;
  static fuzzing::Folders folders;
  if (size < 2) return 0;
  int16_t day;
  std::memcpy(&day, data, 2);
  std::string_view text = fuzzing::bytes(data + 2, size - 2);

  fuzzing::Folders::empty(folders.res() + "/data");
  fuzzing::Folders::put(folders.res() + "/data/Tips.json", R"(["the default tip"])");
  fuzzing::Folders::put(folders.res() + "/data/Tips_xx.json", text);
  pf::FileSystem files(folders.res(), folders.docs());

  std::optional<pf::Json> decoded = pf::decodeJson(text);
  std::optional<std::string> tip = shell::tipOfTheDay(files, "xx", day);
  require(tip == expectedTip(decoded, day), "the day's entry of a list, when it is a text");
  require(shell::tipOfTheDay(files, "zz", day) == "the default tip", "a language without a file gets the default");

  if (decoded && decoded->is_array()) {
    std::optional<std::string> encoded = pf::encodeJson(*decoded);
    require(encoded.has_value(), "a decoded list encodes");
    fuzzing::Folders::put(folders.res() + "/data/Tips_rt.json", *encoded);
    for (int d : {int(day), day + 1, 1, 366})
      require(shell::tipOfTheDay(files, "rt", d) == expectedTip(decoded, d), "a list survives an encode and a load");
  }
  return 0;
}
