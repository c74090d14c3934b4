#pragma once
#include <nlohmann/json.hpp>

#include "platform/display_object.h"

namespace pf {

// The display tree as JSON: type, name, content position and bounds, scale, rotation, alpha,
// visibility and children.
nlohmann::json dumpTree(const ObjectPtr& root);

}  // namespace pf
