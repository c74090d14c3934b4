#pragma once
#include <string>
#include <vector>

#include "font_table.h"
#include "painter.h"

namespace assetgen {

struct GfxContext {
  fs::path art;  // holds gfx/ (sources) and recipes/
  fs::path out;  // the resource tree
  // Hand-written data: the level configurations that picture sheets are drawn from, and the tables
  // that pictures take their size from.
  fs::path res;
  std::vector<FontEntry> fonts;
  Recipes recipes;
  std::string toolFingerprint;  // redraw everything when the generator itself changed
};

struct GfxSummary {
  int drawn = 0, unchanged = 0;
};

// One source file may give several pictures (one per variant). Writes the pictures, their
// "@2x" twins and, for sheets, the descriptions; unchanged sources are skipped.
GfxSummary buildGraphics(const GfxContext& ctx, const Cache& cache);

// Runs every check on one source without writing anything (the same path the build takes).
void checkSourceFile(const GfxContext& ctx, const fs::path& source);

std::vector<fs::path> listSources(const fs::path& dir);

}  // namespace assetgen
