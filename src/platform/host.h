#pragma once
#include <string>

namespace pf {

// What a host needs to lay out the screen.
struct ScreenSetup {
  double contentWidth = 480, contentHeight = 320;
  int pixelWidth = 960, pixelHeight = 640;  // landscape: the window's or screenshot's size
  double twin2xFrom = 2, twin4xFrom = 3;
  std::string resources;
};

}  // namespace pf
