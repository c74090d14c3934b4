#pragma once

namespace views {

// Registers the scene of every game of the shelf, and the tiles level the picture games lead to.
void registerGameScenes();

}  // namespace views
