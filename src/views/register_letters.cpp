#include "views/views.h"

namespace views {

void registerLettersScene() {}

}  // namespace views
