#pragma once
#include <vector>

#include "font_table.h"

namespace assetgen {

// One PNG with every base picture of the tree (no "@2x" twins) tiled and labelled.
void writeContactSheet(const fs::path& resources, const fs::path& target, const std::vector<FontEntry>& fonts);

}  // namespace assetgen
