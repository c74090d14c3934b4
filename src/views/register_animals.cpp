#include "views/views.h"

namespace views {

void registerAnimalsScene() {}

}  // namespace views
