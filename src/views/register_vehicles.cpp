#include "views/views.h"

namespace views {

void registerVehiclesScene() {}

}  // namespace views
