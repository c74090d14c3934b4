#pragma once
#include "platform/input.h"

namespace shell {

// The key listener: a release of the back key runs the back-key slot once and empties it, and is
// consumed even with the slot empty, so that the system never closes the app on its own. Everything
// else, the back key's press included, is passed on.
bool onBackKey(const pf::KeyEvent& event);

}  // namespace shell
