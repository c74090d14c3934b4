#pragma once
#include <optional>
#include <string>

namespace pieces {

struct PictureSize {
  int width = 0, height = 0;
};

// The pixel size of a packaged PNG picture (its base file, not a twin), read from its header; nothing,
// with one console line per file, when the file is missing or is no PNG. Answers are remembered per file.
std::optional<PictureSize> pictureSize(const std::string& path);

}  // namespace pieces
