#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "packer.h"

namespace assetgen {

struct PlacedFrame {
  std::string name;
  Rect rect;                  // in the base picture
  std::optional<Rect> source;  // trimmed: the untrimmed size and where `rect` sits in it
};

// The description the app reads, frames in frame-number order.
nlohmann::ordered_json describeSheet(const std::vector<PlacedFrame>& frames, int contentWidth, int contentHeight);

// Refuses a description that breaks the app's format: names the first fault.
void checkDescription(const nlohmann::json& d, const std::string& label);

}  // namespace assetgen
