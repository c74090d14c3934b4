#include "views/views.h"

namespace views {

void registerNumbersScene() {}

}  // namespace views
