#include "views/views.h"

namespace views {

void registerSportsScene() {}

}  // namespace views
