/*
 * Passes the registration of the tracing scene on to registerSceneTracing.
 */
#include "views/scene_tracing.h"
#include "views/views.h"

namespace views {

void registerTracingScene() { registerSceneTracing(); }

}  // namespace views
