#pragma once

namespace pf {

// Has the pixels of pictures let go return to the system at once; called as a host starts.
void returnFreedPixels();

}  // namespace pf
