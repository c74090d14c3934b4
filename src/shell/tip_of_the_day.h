#pragma once
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace shell {

// The tips file of the language among the packaged resources, "data/Tips_" + lang + ".json", or the
// default "data/Tips.json" when the language has none.
std::string tipsFileFor(const pf::FileSystem& files, const std::string& lang);

// Tip number (day mod N) + 1 of the file's N tips, day 1 being the first of January. Nothing, with one
// console line, when no tips file can be read, it does not decode to a list of texts, or the list is
// empty.
std::optional<std::string> tipOfTheDay(const pf::FileSystem& files, const std::string& lang, int dayOfYear);

}  // namespace shell
