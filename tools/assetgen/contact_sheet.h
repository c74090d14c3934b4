#pragma once
#include <vector>

#include "font_table.h"

namespace assetgen {

// One PNG with every base picture of the tree (no "@2x" twins) tiled and labelled.
void writeContactSheet(const fs::path& resources, const fs::path& target, const std::vector<FontEntry>& fonts);

}  // namespace assetgen

namespace assetgen {

// One row per picture of a game's configuration (or the shapes game's templates), all on the board at
// the sizes the game shows them: the dashed outline, the outline with every slot filled by its landed
// piece, the finished picture, and the pieces as they wait. The middle and right pictures must match.
// `only`: a comma-separated list of picture names to show, or empty for all.
void writePictureContactSheet(const fs::path& resources, const std::string& config, const fs::path& target,
                              const std::vector<FontEntry>& fonts, const std::string& only = "");

}  // namespace assetgen
