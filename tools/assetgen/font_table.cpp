#include "font_table.h"

#include <set>
#include <sstream>

namespace assetgen {

std::vector<FontEntry> loadFontTable(const fs::path& tsv) {
  std::vector<FontEntry> out;
  std::istringstream lines(readText(tsv));
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    if (trim(line).empty() || line[0] == '#') continue;
    auto cols = splitTabs(line);
    if (cols.size() != 4)
      throw SourceError(tsv.string() + ":" + std::to_string(n) + ": a font row needs 4 tab-separated columns");
    out.push_back({cols[0], cols[1], cols[2], cols[3]});
  }
  return out;
}

void copyFonts(const std::vector<FontEntry>& fonts, const fs::path& out) {
  fs::create_directories(out / "fonts" / "licenses");
  std::set<std::string> packages;
  for (const auto& f : fonts) {
    if (!fs::exists(f.systemFile))
      throw SourceError("font " + f.name + ": " + f.systemFile.string() + " is missing (install " + f.package + ")");
    auto dest = out / "fonts" / f.file;
    // Size alone decides whether a copy is current; the contents are not compared.
    if (!fs::exists(dest) || fs::file_size(dest) != fs::file_size(f.systemFile))
      fs::copy_file(f.systemFile, dest, fs::copy_options::overwrite_existing);
    // The insert succeeds only for the first font of a package, so two fonts from one package lead
    // to one licence copy.
    if (packages.insert(f.package).second) {
      fs::path licence = fs::path("/usr/share/doc") / f.package / "copyright";
      if (!fs::exists(licence)) throw SourceError("font " + f.name + ": no licence at " + licence.string());
      fs::copy_file(licence, out / "fonts" / "licenses" / (f.package + ".txt"), fs::copy_options::overwrite_existing);
    }
  }
}

}  // namespace assetgen
