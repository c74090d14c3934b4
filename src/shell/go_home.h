#pragma once

namespace shell {

// Back to the main menu with a 200 ms fade: every home button, and the back key on every screen but the menu.
void goHome();

}  // namespace shell
