#include "views/views.h"

namespace views {

void registerGameScenes() {
  registerTracingScene();
  registerLettersScene();
  registerNumbersScene();
  registerColorsScene();
  registerShapesScene();
  registerSportsScene();
  registerVehiclesScene();
  registerShapes2Scene();
  registerMusicScene();
  registerAnimalsScene();
}

}  // namespace views
