/*
 * Gives every game on the shelf that lacks a registered scene a simple screen with its name and a
 * home button. The factory registered for a game carries its key, from which onCreate makes the
 * title.
 */
#include "shell/placeholder_game_scene.h"

#include <cctype>

#include "platform/engine.h"
#include "shell/game_scene_names.h"

namespace shell {

std::string PlaceholderGameScene::title(GameKey key) {
  std::string t(keyName(key));
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  // Only the last character is looked at: "shapes2" is "Shapes2" by now and becomes "Shapes 2".
  // The casts to unsigned char matter because isdigit and toupper are undefined for negative
  // values.
  if (!t.empty() && std::isdigit(static_cast<unsigned char>(t.back()))) t.insert(t.size() - 1, " ");
  return t;
}

void PlaceholderGameScene::onCreate() {
  const pf::Display& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  std::string text = title(gameKey());

  // Inserted before the title so that it lies beneath it, 3 units to the right and 3 down.
  shadow_ = pf::TextObject::create(text, "ComicSansMS-Bold", 60);
  shadow_->setColor(pf::Color{45, 42, 74, 90});
  shadow_->setPosition(w / 2 + 3, h / 2 - 17);
  view()->insert(shadow_);
  title_ = pf::TextObject::create(text, "ComicSansMS-Bold", 60);
  title_->name = "placeholderTitle";
  title_->setColor(pf::Color{255, 140, 40, 255});
  title_->setPosition(w / 2, h / 2 - 20);
  view()->insert(title_);

  makeHomeButton(w - 30, h - 30, 0.5);
}

void PlaceholderGameScene::onDestroy() {
  GameScene::onDestroy();
  if (title_) title_->removeSelf();
  if (shadow_) shadow_->removeSelf();
  title_.reset();
  shadow_.reset();
}

void registerPlaceholderGames() {
  pf::SceneManager& scenes = pf::scenes();
  for (GameKey key : kShelfOrder) {
    std::string name = gameSceneName(keyName(key));
    if (scenes.hasScene(name)) continue;
    // The key is captured by value, since the factory runs after the loop variable is gone.
    scenes.registerScene(name, [key] { return std::make_shared<PlaceholderGameScene>(key); });
  }
}

}  // namespace shell
