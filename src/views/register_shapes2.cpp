#include "views/views.h"

namespace views {

void registerShapes2Scene() {}

}  // namespace views
