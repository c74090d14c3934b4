#include "views/views.h"

namespace views {

void registerShapesScene() {}

}  // namespace views
