#pragma once
#include <string>

namespace shell {

// The scene start-up enters.
std::string firstSceneName();

}  // namespace shell
