#include "views/views.h"

namespace views {

void registerColorsScene() {}

}  // namespace views
