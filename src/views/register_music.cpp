#include "views/views.h"

namespace views {

void registerMusicScene() {}

}  // namespace views
