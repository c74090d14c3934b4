/*
 * Runs the colours game as a chain of timed steps. A single-colour level is built hidden,
 * introduced by startIntro, and turned into one tile by the touch on the splash; a triple or
 * random level goes straight to three tiles. Both kinds end in onPairJoined, which counts the
 * joins down, saves the progress and either starts the next level or opens the checkpoint's
 * overlay. The tile and shadow lists hold the objects of the level in play, and they are emptied
 * as soon as it is finished, because the next level may fill them while the old objects are still
 * fading.
 */
#include "views/scene_colors.h"

#include <algorithm>

#include "pieces/puzzle.h"
#include "pieces/tile_rows.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/scene_mid_game.h"
#include "shell/settings.h"
#include "shell/sound/sound_module.h"

namespace views {

namespace {

// Serves both as the scene's fade times and in the sum that decides when a joined tile may be
// removed, so the two stay in step.
constexpr double kFadeMs = 200;
constexpr double kGlowAlpha = 0.71;
constexpr double kPulseMs = 500;
constexpr double kSingleTileScale = 0.85, kTripleTileScale = 0.34;
// The least time a joined tile stays in the view, so that its burst can finish even where the tile
// fades sooner.
constexpr double kTileBurstMs = 3000;

// The introduction, from its start: the splash's clip, then the colour's name.
constexpr double kSplashClipAtMs = 500, kColourNameAtMs = 800;
// From the touch on the splash: object i (2, 3, 4) with its burst and its clip; the introduction goes;
// the tile shows and listens.
constexpr std::array<double, 3> kObjectAtMs{1000, 3000, 5000};
// The gap of 1000 ms lets the introduction's 200 ms fade end before the tile shows.
constexpr double kIntroGoesAtMs = 8000, kSingleTileAtMs = 9000;
// A triple or random level: its tiles show and listen, with the call to match the colours.
constexpr double kTripleTilesAtMs = 3000;
// From the last join: fanfare and praise (triples and random levels), the tiles fade out, the
// checkpoint's overlay; a single colour's next introduction.
constexpr double kFanfareAtMs = 1000, kPraiseAtMs = 3000, kTripleFadeAfterMs = 4000, kSingleFadeAfterMs = 2000;
// The overlay comes after a triple's tiles are gone: their fade starts at 4000 ms and takes 200.
// The next introduction starts just as the single tile begins to fade, also at 2000 ms.
constexpr double kOverlayAtMs = 5000, kNextIntroAtMs = 2000;

// The file name without folder and extension, used to name tiles: "gfx/colors/red1.png" has its
// last slash at 10 and its dot at 15, so 4 characters from 11 give "red1". Without a slash, npos +
// 1 wraps to 0 and the name starts at the first character.
std::string stem(const std::optional<pieces::TilePicture>& p) {
  if (!p) return "none";
  auto slash = p->img.find_last_of('/'), dot = p->img.find_last_of('.');
  return p->img.substr(slash + 1, dot - slash - 1);
}

shell::SoundModule& sounds() { return shell::loadSoundModule(); }

// Turns the stored level into a name: nothing stored gives the first level, or an empty name when
// there are no levels.
std::string levelName(const std::optional<nlohmann::json>& lvl, const ColorLevels& levels) {
  if (!lvl) return levels.empty() ? std::string() : levels.names().front();
  // Anything but a name plays as a random level, as an unknown name does.
  return lvl->is_string() ? lvl->get<std::string>() : std::string("random");
}

}  // namespace

SceneColors::SceneColors() : GameScene(shell::GameKey::colors) {
  bannerOnOverlayClosed = true;
  disappearMs = kFadeMs;
  appearMs = kFadeMs;
}

void SceneColors::onCreate() {
  // The pictures come first, because the levels are worked out from them. Both are kept after the
  // first load, so creating the scene again does not read them twice.
  if (pictures_.empty()) pictures_ = ColorPictures::load();
  if (levels_.empty()) levels_ = ColorLevels::load(pictures_);
  tileSheet_ = shell::SheetPair::load("gfx.puzzleSheet");
  auto& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();
  background_ = pf::ImageObject::fromFile("gfx/colors/colorsBG.jpg", 1366, 768);
  background_->name = "colorsBG";
  background_->width = d.visibleWidth();
  background_->height = d.visibleHeight();
  background_->setPosition(w / 2, h / 2);
  view()->insert(background_);

  // Set before buildLevel and kept up to date from then on, as onExit writes this name back to the
  // record.
  currentLevel_ = levelName(record().lvl, levels_);
  // Made before the level, whose tiles keep clear of it, and drawn above it.
  makeHomeButton(w - 30, h - 30, kHomeAtHalf);
  buildLevel(currentLevel_);
  homeButton()->toFront();
}

void SceneColors::onEnter() {
  GameScene::onEnter();
  sounds().colors.matchColors.load();
  sounds().colors.splash.load();
  // Does nothing unless onCreate built a single colour; the tiles of a triple or random level
  // already have their own timers.
  startIntro();
}

void SceneColors::onExit() {
  record().lvl = currentLevel_;
  shell::app().saveUserData();
  sounds().colors.matchColors.dispose();
  sounds().colors.splash.dispose();
  sounds().colors.dispose();
  GameScene::onExit();
}

void SceneColors::onDidExit() {
  GameScene::onDidExit();
  removeLevelObjects();
}

void SceneColors::onDestroy() {
  GameScene::onDestroy();
  if (background_) background_->removeSelf();
  background_.reset();
  tileSheet_ = {};
}

// Empties all that a level put in the view, and also the introduction's state, so that a later
// startIntro finds nothing to run until another colour is built.
void SceneColors::removeLevelObjects() {
  for (auto& s : introPictures_) {
    if (s.img) s.img->removeSelf();
    s = {};
  }
  for (auto& b : introBursts_)
    if (b) b->remove();
  introBursts_ = {};
  for (auto& t : tiles_) t->remove();
  tiles_.clear();
  for (auto& s : tileShadows_) s->removeSelf();
  tileShadows_.clear();
  introBuilt_ = false;
  introColour_.clear();
}

void SceneColors::buildLevel(const std::string& name) {
  if (levels_.empty()) return;  // no sequence: said so when the data was read
  switch (levels_.kind(name)) {
    case ColorLevelKind::SingleColour:
      buildSingleColor(name);
      break;
    case ColorLevelKind::Triple:
      buildTriple(name);
      break;
    case ColorLevelKind::Random:
      // Passes the fixed word rather than the name, since buildTriple compares with it to choose
      // drawn pairs; an unknown name that counts as random would otherwise be looked up as a
      // triple.
      buildTriple("random");
      break;
  }
}

std::shared_ptr<pf::ImageObject> SceneColors::makePicture(const std::string& colour, int number,
                                                          ColorShowing where) const {
  const ColorPicture* p = pictures_.find(colour, number);
  // A missing picture is logged and gives null, so the callers test each picture before using it
  // and the level goes on without it.
  if (!p) {
    pf::log("colors: no picture " + std::to_string(number) + " of " + colour);
    return nullptr;
  }
  double s = drawnScale(colour, number, where);
  return pf::ImageObject::fromFile(p->path, p->width * s, p->height * s);
}

std::optional<pieces::TilePicture> SceneColors::tilePicture(const std::string& colour, int number,
                                                            ColorShowing where) const {
  // Same lookup and scaling as makePicture, but it returns only the path and size, for a tile that
  // draws the picture itself.
  const ColorPicture* p = pictures_.find(colour, number);
  if (!p) return std::nullopt;
  double s = drawnScale(colour, number, where);
  return pieces::TilePicture{p->path, p->width * s, p->height * s};
}

pieces::TileShadowPtr SceneColors::makeShadow(bool left) {
  auto s = pieces::TileShadow::create(tileSheet_, left ? "puzzle_left_shadow" : "puzzle_right_shadow");
  // Starts invisible; the caller fades it in together with its tile.
  s->alpha = 0;
  view()->insert(s);
  tileShadows_.push_back(s);
  return s;
}

// Loads the colour's clips and lays out its five pictures hidden, without starting any timer.
// startIntro does the showing, so a colour can be built while the scene is still coming in or the
// last tile is still fading.
void SceneColors::buildSingleColor(const std::string& colour) {
  sounds().colors.load(colour);
  auto& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();
  // The first and fifth places are the same, so the splash and its glow share one spot; the three
  // between them belong to the objects.
  const pf::Point places[5] = {{100, h / 2}, {w - 100, 100}, {w / 2, h / 2}, {w - 100, h - 100}, {100, h / 2}};
  introColour_ = colour;
  for (int n = 1; n <= 5; ++n) {
    Shown& s = introPictures_[size_t(n - 1)];
    s = {};
    s.img = makePicture(colour, n, ColorShowing::Introduction);
    if (!s.img) continue;
    s.img->setPosition(places[n - 1].x, places[n - 1].y);
    s.img->alpha = 0;
    s.img->isVisible = false;
    view()->insert(s.img);
  }
  introBuilt_ = true;
}

void SceneColors::startIntro() {
  if (!introBuilt_) return;
  // Cleared at once, so that a second call for the same build cannot start the timers and the
  // listener twice.
  introBuilt_ = false;
  // A copy, since the timers below run later, when introColour_ may already hold another colour or
  // be empty.
  const std::string colour = introColour_;
  // Number order, then the splash to the very front: the glow lies just under it.
  for (auto& s : introPictures_)
    if (s.img) s.img->toFront();
  Shown& splash = introPictures_[kSplash - 1];
  Shown& glow = introPictures_[kGlow - 1];
  if (splash.img) splash.img->toFront();

  for (int i = 0; i < 3; ++i) {
    // Object i + 2 sits at index i + 1, as the pictures count from 1: burst 0 belongs to picture
    // 2. An object without a picture leaves its burst slot null, which the touch handler tests
    // for.
    const Shown& object = introPictures_[size_t(i + 1)];
    if (!object.img) continue;
    auto burst = shell::Sparkles::create(object.img->width, object.img->height, 20, 0.12, 1500);
    burst->name = "burst " + std::to_string(i + 1);
    burst->setPosition(object.img->x, object.img->y);
    view()->insert(burst);
    introBursts_[size_t(i)] = burst;
  }

  if (glow.img) appear(glow.img, 0, kGlowAlpha);
  if (splash.img) appear(splash.img, 0);
  later(kSplashClipAtMs, [] { sounds().colors.splash.play(); });
  later(kColourNameAtMs, [colour] { sounds().colors.play(colour, 1); });
  // The two pulse in opposite directions: the splash grows first while the glow shrinks.
  pulse(splash, true);
  pulse(glow, false);

  splashListener_ = listenToScreen([this](const pf::TouchEvent&) { return onSplashTouched(); });
}

// From the touch on the splash, T:
//   T          the pulses stop, the glow goes
//   T + 1000   object 2 with its burst and its clip; T + 3000 object 3; T + 5000 object 4
//   T + 8000   the introduction goes
//   T + 9000   the tile of splash and object shows and listens
bool SceneColors::onSplashTouched() {
  // An id of 0 means that no listener is set, and the touch is left unhandled.
  if (!splashListener_) return false;
  stopListening(splashListener_);
  const std::string colour = introColour_;
  Shown& splash = introPictures_[kSplash - 1];
  Shown& glow = introPictures_[kGlow - 1];
  // The pulses must stop before the fades, or they would go on scaling pictures that are leaving.
  cancelPulse(splash);
  cancelPulse(glow);
  if (glow.img) {
    disappear(glow.img, 0);
    // Emptying the slot keeps removeLevelObjects away from a picture that is already on its way
    // out.
    glow = {};
  }

  for (int i = 0; i < 3; ++i) {
    int number = i + 2;
    const double at = kObjectAtMs[size_t(i)];
    // The picture is optional but the clip is not: the timer below plays it at the same moment
    // even when there is nothing to show.
    if (auto& img = introPictures_[size_t(number - 1)].img) appear(img, at);
    later(at, [this, i, number, colour] {
      sounds().colors.play(colour, number);
      if (auto& b = introBursts_[size_t(i)]) b->animate();
    });
  }
  // Takes away whatever is left of pictures 1 to 4 and frees this colour's clips, the last of
  // which started at 5000 ms.
  later(kIntroGoesAtMs, [this, colour] {
    for (int n = 1; n <= 4; ++n) {
      Shown& s = introPictures_[size_t(n - 1)];
      if (s.img) disappear(s.img, 0);
      s = {};
    }
    sounds().colors.dispose({colour});
  });

  // One tile, so its first join ends the level in onPairJoined.
  tilesLeft_ = 1;
  auto& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();
  // The shadows are made now although they show 9000 ms later, because the tile needs them when it
  // is created.
  auto ls = makeShadow(true);
  auto rs = makeShadow(false);
  ColorPair pair = singleColourPair(colour, levels_.colours());
  auto left = tilePicture(colour, pair.left, ColorShowing::SinglePair);
  auto right = tilePicture(colour, pair.right, ColorShowing::SinglePair);
  auto tile = pieces::Puzzle::create({.tile = {.left = {{w * 0.25, h / 2}, ls},
                                               .right = {{w * 0.75, h / 2}, rs},
                                               .onJoined = [this] { onPairJoined(); },
                                               .scale = kSingleTileScale,
                                               .tileSheet = tileSheet_,
                                               .area = shell::playAreaBeside(homeButton().get())},
                                      .leftPicture = left,
                                      .rightPicture = right.value_or(pieces::TilePicture{})});
  tile->name = "tile " + stem(left) + " " + stem(right);
  tile->alpha = 0;
  view()->insert(tile);
  tiles_.push_back(tile);
  // The timers hold the tile weakly: if the scene is left within the 9000 ms and the tile is gone,
  // they find nothing and do nothing, instead of keeping it alive.
  std::weak_ptr<pieces::MatchingTile> weak = tile;
  tile->transition = appear(tile, kSingleTileAtMs);
  ls->transition = appear(ls, kSingleTileAtMs);
  rs->transition = appear(rs, kSingleTileAtMs);
  later(kSingleTileAtMs, [weak] {
    if (auto t = weak.lock()) t->activate();
  });
  later(kSingleTileAtMs, [weak] {
    if (auto t = weak.lock()) t->activateTrans();
  });
  return true;
}

// Builds three tiles at once, for a named triple or, when given "random", for pairs drawn afresh
// on each call. Everything is made invisible and then shown and activated together at 3000 ms.
void SceneColors::buildTriple(const std::string& kind) {
  tilesLeft_ = 3;
  auto& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();
  std::vector<std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr>> shades;
  // A loop of its own, so that all the shadows enter the view before the first tile does.
  for (int i = 0; i < 3; ++i) {
    auto ls = makeShadow(true);
    auto rs = makeShadow(false);
    shades.emplace_back(ls, rs);
  }
  const bool random = kind == "random";
  auto pairs = random ? drawRandomPairs(pf::random(), levels_.colours()) : triplePairs(kind);
  // One layout shared by the three tiles: each takes its own places from it and also receives the
  // whole of it.
  pieces::TilePairs places = pieces::layTileRows({.width = w, .height = h});
  const ColorShowing where = random ? ColorShowing::Random : ColorShowing::Triple;
  for (size_t i = 0; i < 3; ++i) {
    const ColorPair& p = pairs[i];
    auto left = tilePicture(p.colour, p.left, where);
    auto right = tilePicture(p.colour, p.right, where);
    auto tile = pieces::Puzzle::create({.tile = {.left = {(*places)[i].l, shades[i].first},
                                                 .right = {(*places)[i].r, shades[i].second},
                                                 .onJoined = [this] { onPairJoined(); },
                                                 .scale = kTripleTileScale,
                                                 .tileSheet = tileSheet_,
                                                 .tilePairs = places,
                                                 .area = shell::playAreaBeside(homeButton().get())},
                                        .leftPicture = left,
                                        .rightPicture = right.value_or(pieces::TilePicture{}),
                                        .voice = pieces::TileVoice::ofColor(p.colour, {p.left, p.right})});
    tile->name = "tile " + stem(left) + " " + stem(right);
    tile->alpha = 0;
    view()->insert(tile);
    tiles_.push_back(tile);
  }
  later(kTripleTilesAtMs, [] { sounds().colors.matchColors.play(); });
  // Runs over the three tiles just added, at the end of the list. The subtraction cannot wrap
  // below zero, because the loop above has pushed three.
  for (size_t i = tiles_.size() - 3; i < tiles_.size(); ++i) {
    auto& tile = tiles_[i];
    tile->transition = appear(tile, kTripleTilesAtMs);
    std::weak_ptr<pieces::MatchingTile> weak = tile;
    later(kTripleTilesAtMs, [weak] {
      if (auto t = weak.lock()) t->activate();
    });
    later(kTripleTilesAtMs, [weak] {
      if (auto t = weak.lock()) t->activateTrans();
    });
  }
  for (auto& [ls, rs] : shades) {
    ls->transition = appear(ls, kTripleTilesAtMs);
    rs->transition = appear(rs, kTripleTilesAtMs);
  }
}

// From the last join, T, of a triple or random level (of a single colour):
//   T          the share done and the next level saved
//   T + 1000   fanfare; T + 3000 praise (neither)
//   T + 4000   the tiles fade out (T + 2000)
//   T + 5000   the checkpoint's overlay (no checkpoint: the next level is built at T, a single
//              colour's introduction starting at T + 2000)
void SceneColors::onPairJoined() {
  // Counts the joins down: with three tiles the first two calls leave 2 and 1 and return, and the
  // third goes on to end the level.
  if (--tilesLeft_ > 0) return;
  // Read before currentLevel_ moves on, as everything below depends on the kind of the level just
  // finished.
  const bool triple = levels_.kind(currentLevel_) != ColorLevelKind::SingleColour;
  auto& progress = record();
  // Position 6 of 24 levels gives 6 * 100 / 24 = 25. Taking the larger value below means that
  // replaying an early level does not lower the stored share.
  double share = levels_.position(currentLevel_) * 100.0 / static_cast<double>(levels_.count());
  progress.completed = std::max(progress.completed.value_or(share), share);

  for (auto& b : introBursts_)
    if (b) b->remove();
  // Emptied now because the next colour's startIntro fills the same three slots.
  introBursts_ = {};
  if (triple) {
    later(kFanfareAtMs, [] { sounds().common.fanfare.play(); });
    later(kPraiseAtMs, [] { sounds().common.praise.play(); });
  }
  const double fadeAfter = triple ? kTripleFadeAfterMs : kSingleFadeAfterMs;
  for (auto& t : tiles_) {
    disappear(t, fadeAfter);
    // The tile's burst lies beside it in the view; it goes with the tile once both are done.
    std::weak_ptr<pieces::MatchingTile> weak = t;
    // A triple waits max(4000 + 200, 3000) = 4200 ms; a single colour waits max(2000 + 200, 3000)
    // = 3000 ms, where the burst outlasts the fade.
    later(std::max(fadeAfter + kFadeMs, kTileBurstMs), [weak] {
      if (auto tile = weak.lock()) tile->remove();
    });
  }
  for (auto& s : tileShadows_) disappear(s, fadeAfter);
  // Both lists must be empty before startLevel below, which may add the next level's tiles and
  // shadows at once, while the old ones are still fading.
  tiles_.clear();
  tileShadows_.clear();

  ColorLevelEnd end = levels_.after(currentLevel_);
  // Moved on before the overlay opens, so leaving the scene in the meantime stores the next level
  // and not the finished one.
  currentLevel_ = end.next;
  if (!end.checkpoint) {
    startLevel(end.next);
  } else {
    later(kOverlayAtMs, [this, end] {
      // Waits for the overlay, so that the colour clips are freed only after the praise has
      // started and the tiles have faded.
      sounds().colors.dispose();
      shell::OverlayParams params;
      // The names are copied into the functions, because they run when a button of the overlay is
      // used, long after this call has ended.
      params.resetFunc = [this, replay = end.replay] { startLevel(replay); };
      // Without a next level the overlay gets no next function and only the replay remains.
      if (end.hasNext) params.nextFunc = [this, next = end.next] { startLevel(next); };
      openMidGame(params);
    });
  }
  record().lvl = currentLevel_;
  shell::app().saveUserData();
}

// Used for the next level as well as for an overlay's replay, so it sets currentLevel_ itself;
// after a replay the levels go on from the replayed one.
void SceneColors::startLevel(const std::string& name) {
  currentLevel_ = name;
  if (levels_.kind(name) == ColorLevelKind::SingleColour) {
    buildSingleColor(name);
    // The pictures are built now but stay hidden for 2000 ms, which covers the wait of the last
    // tile before it fades.
    later(kNextIntroAtMs, [this] { startIntro(); });
  } else {
    buildLevel(name);
  }
}

// Between 0.95 and 1.05, first towards the one it is given.
void SceneColors::pulse(Shown& s, bool up) {
  if (!s.img) return;
  // The first swing starts at the picture's own size, for instance from 1 to 1.05 in 500 ms. The
  // repeats start from the opposite end, so from then on it moves over the whole range from 0.95
  // to 1.05.
  s.anim = animate(s.img, pf::Props().scale(up ? 1.05 : 0.95),
                   {.time = kPulseMs,
                    .easing = up ? pf::Easing::OutQuad : pf::Easing::InQuad,
                    .repeat = pf::kForever,
                    .yoyo = true,
                    .repeatFrom = pf::Props().scale(up ? 0.95 : 1.05)});
}

void SceneColors::cancelPulse(Shown& s) {
  stopAnimation(s.anim);
  // Stopping leaves the picture at whatever size the swing had reached, so the scale is set back
  // to 1.
  if (s.img) s.img->setScale(1);
}

}  // namespace views
