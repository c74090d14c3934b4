/*
 * Picks one tip by the day of the year from a JSON list, using the language's own file where it
 * exists and the common one otherwise. A missing file, a bad list or an entry that is not text is
 * logged and gives no tip.
 */
#include "shell/tip_of_the_day.h"

#include "platform/json.h"
#include "platform/log.h"

namespace shell {

std::string tipsFileFor(const pf::FileSystem& files, const std::string& lang) {
  std::string own = "data/Tips_" + lang + ".json";
  return files.exists(pf::Folder::Resources, own) ? own : "data/Tips.json";
}

std::optional<std::string> tipOfTheDay(const pf::FileSystem& files, const std::string& lang, int dayOfYear) {
  std::string name = tipsFileFor(files, lang);
  std::optional<std::string> text = files.read(pf::Folder::Resources, name);
  if (!text) {
    pf::log("tips: cannot read " + name);
    return std::nullopt;
  }
  std::string error;
  std::optional<pf::Json> tips = pf::decodeJson(*text, &error);
  // Refusing an empty list here also keeps the remainder below from dividing by zero.
  if (!tips || !tips->is_array() || tips->empty()) {
    pf::log("tips: " + name + " holds no list of tips" + (error.empty() ? "" : ": " + error));
    return std::nullopt;
  }
  // Counted from one: day mod N picks the tip after it, so the 1st of January shows the second tip.
  long n = static_cast<long>(tips->size());
  // With 30 tips, day 1 gives index 1 and day 30 gives index 0. Adding n brings a negative day
  // into range: -1 gives 29.
  long index = ((dayOfYear % n) + n) % n;
  const pf::Json& tip = (*tips)[static_cast<size_t>(index)];
  if (!tip.is_string()) {
    pf::log("tips: tip " + std::to_string(index + 1) + " of " + name + " is not a text");
    return std::nullopt;
  }
  return tip.get<std::string>();
}

}  // namespace shell
