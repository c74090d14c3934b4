#pragma once

namespace views {

// Registers the scene of every game of the shelf.
void registerGameScenes();

void registerTracingScene();
void registerLettersScene();
void registerNumbersScene();
void registerColorsScene();
void registerShapesScene();
void registerSportsScene();
void registerVehiclesScene();
void registerShapes2Scene();
void registerMusicScene();
void registerAnimalsScene();

}  // namespace views
