/*
 * Fills the platform's scene registry from a constant table that pairs each scene name with a
 * factory function, so a scene object is built only when its factory is called.
 */
#include "views/views.h"

#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/picture_game_scene.h"
#include "views/scene_colors.h"
#include "views/scene_letters.h"
#include "views/scene_music.h"
#include "views/scene_numbers.h"
#include "views/scene_shapes.h"
#include "views/scene_shapes2.h"
#include "views/scene_tracing.h"

namespace views {

namespace {

struct GameSceneEntry {
  const char* name;
  std::shared_ptr<pf::Scene> (*make)();
};

template <class S>
std::shared_ptr<pf::Scene> make() {
  return std::make_shared<S>();
}

// The member function is a template argument, so picture<sportsMember> and picture<vehiclesMember>
// are two distinct functions that both fit the table's plain pointer, which could not carry a
// captured value. member() runs on every call, so each new scene starts from a freshly returned
// description.
template <PictureMember (*member)()>
std::shared_ptr<pf::Scene> picture() {
  return std::make_shared<PictureGameScene>(member());
}

// Each game's scene under its "views.Scene..." name (gameSceneName of its key).
const GameSceneEntry kGameScenes[] = {
    {SceneTracing::kName, make<SceneTracing>},
    {SceneLetters::kName, make<SceneLetters>},
    {SceneNumbers::kName, make<SceneNumbers>},
    {SceneColors::kName, make<SceneColors>},
    {SceneShapes::kName, make<SceneShapes>},
    {"views.SceneSports", picture<sportsMember>},
    {"views.SceneVehicles", picture<vehiclesMember>},
    {"views.SceneShapes2", make<SceneShapes2>},
    {"views.SceneMusic", make<SceneMusic>},
    {"views.SceneAnimals", picture<animalsMember>},
};

}  // namespace

void registerGameScenes() {
  for (const GameSceneEntry& game : kGameScenes) pf::scenes().registerScene(game.name, game.make);
  pieces::registerPuzzleScene();
}

}  // namespace views
