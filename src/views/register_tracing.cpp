#include "views/views.h"

namespace views {

void registerTracingScene() {}

}  // namespace views
