#pragma once
#include "gfx_builder.h"
#include "util.h"

namespace assetgen {

// The letter sheets "gfx/letters/<l>Sheet": glyph, outline, pieces, their shadows and the glow of each
// letter. The glyphs come from `glyphs` (art); the pieces' home places from `letters` (the letter table
// the app reads), so every piece frame is centred on its home place in the glyph by construction.
GfxSummary buildLetterSheets(const GfxContext& ctx, const Cache& cache, const fs::path& glyphs, const fs::path& letters);

}  // namespace assetgen
