#pragma once
#include <map>
#include <string>
#include <vector>

#include "util.h"

namespace assetgen {

struct FontEntry {
  std::string name;     // the name texts ask for
  std::string file;     // file name under fonts/
  fs::path systemFile;  // where the Debian package installs it
  std::string package;  // the package whose copyright file is the licence
};

std::vector<FontEntry> loadFontTable(const fs::path& tsv);

// Copies the fonts and one licence per package into <out>/fonts.
void copyFonts(const std::vector<FontEntry>& fonts, const fs::path& out);

}  // namespace assetgen
