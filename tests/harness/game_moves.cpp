#include "game_moves.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "pieces/letter_puzzle.h"
#include "pieces/matching_tile.h"
#include "pieces/number.h"
#include "pieces/tree.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/transitions.h"
#include "shell/game_scene_names.h"
#include "shell/scene_mid_game.h"
#include "views/scene_tracing.h"

namespace harness {

namespace {

using Rng = std::mt19937_64;

double uniform(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
bool chance(Rng& rng, double p) { return uniform(rng, 0, 1) < p; }
template <class T>
const T& pick(Rng& rng, const std::vector<T>& from) {
  return from[size_t(uniform(rng, 0, double(from.size())))];
}

pf::Point plus(pf::Point a, pf::Point b) { return {a.x + b.x, a.y + b.y}; }
pf::Point minus(pf::Point a, pf::Point b) { return {a.x - b.x, a.y - b.y}; }
// A point within r of nothing in particular: how far a small finger lands from where it aimed.
pf::Point scatter(Rng& rng, double r) {
  double a = uniform(rng, 0, 2 * M_PI), d = r * std::sqrt(uniform(rng, 0, 1));
  return {d * std::cos(a), d * std::sin(a)};
}

bool shown(const pf::ObjectPtr& o) {
  if (!o || o->removed() || !o->onStage() || o->effectiveAlpha() <= 0) return false;
  for (const pf::DisplayObject* p = o.get(); p; p = p->parent())
    if (!p->isVisible) return false;
  return true;
}
bool still(const pf::DisplayObject* o) { return pf::transitions().countFor(o) == 0; }

// Objects under root whose name begins with prefix; only those that show unless `hidden` is asked for.
std::vector<pf::ObjectPtr> named(const pf::ObjectPtr& root, std::string_view prefix, bool hidden = false) {
  std::vector<pf::ObjectPtr> out;
  std::function<void(const pf::ObjectPtr&)> walk = [&](const pf::ObjectPtr& o) {
    if (o->name.rfind(prefix, 0) == 0 && (hidden || shown(o))) out.push_back(o);
    if (auto* g = dynamic_cast<pf::Group*>(o.get()))
      for (const pf::ObjectPtr& c : g->children()) walk(c);
  };
  if (root) walk(root);
  return out;
}

pf::Point contentOf(const pf::ObjectPtr& o) { return o->parent() ? o->parent()->localToContent({o->x, o->y}) : pf::Point{o->x, o->y}; }
pf::Point centreOf(const pf::ObjectPtr& o) {
  pf::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

Aim tap(Rng& rng, pf::Point at, const char* what) { return {{at}, uniform(rng, 40, 160), 0, what}; }
// The finger takes the object at `grab` (its own place, held by any point of it) and carries it so that
// the object itself ends at `to`.
Aim carry(Rng& rng, pf::Point grab, pf::Point to, const char* what) {
  pf::Point from = plus(grab, scatter(rng, 6));
  return {{from, plus(from, minus(to, grab))}, uniform(rng, 250, 800), 0, what};
}

struct Screen {
  pf::HeadlessHost& host;
  Rng& rng;
  pf::ObjectPtr stage, view;
  double w, h;

  // Where nothing of a game listens: the band along the top edge, away from the corners.
  pf::Point emptySpot() { return {uniform(rng, w / 2 - 80, w / 2 + 80), uniform(rng, 6, 28)}; }

  // A touch on the empty screen that ends a presentation, now and then rather than at once.
  std::optional<Aim> watch(const char* what) {
    if (chance(rng, 0.7)) return std::nullopt;
    return tap(rng, emptySpot(), what);
  }

  // A game of the shelf in sight, mostly; else the shelf swiped toward one out of sight.
  std::optional<Aim> menu() {
    const pf::Display& d = host.engine().display();
    double left = d.screenOriginX() + 15, right = d.screenOriginX() + d.visibleWidth() - 15;
    std::vector<pf::ObjectPtr> inSight, hidden;
    for (shell::GameKey key : shell::kShelfOrder) {
      pf::ObjectPtr button = host.find("ButtonMenu:" + std::string(shell::keyName(key)));
      if (!button || !shown(button)) continue;
      pf::Point c = centreOf(button);
      (c.x > left && c.x < right ? inSight : hidden).push_back(button);
    }
    if (!inSight.empty() && (hidden.empty() || chance(rng, 0.6)))
      return tap(rng, plus(centreOf(pick(rng, inSight)), scatter(rng, 12)), "game button");
    if (hidden.empty()) return std::nullopt;
    pf::Point c = centreOf(pick(rng, hidden));
    pf::Point from{w / 2 + uniform(rng, -60, 60), c.y + uniform(rng, -10, 10)};
    return Aim{{from, {from.x + (c.x >= right ? -w / 2 : w / 2), from.y}}, uniform(rng, 250, 500), 0, "shelf"};
  }

  std::optional<Aim> overlayButtons(const pf::ObjectPtr& overlayView) {
    pf::ObjectPtr next = pf::findByName(overlayView, "ButtonBuy:next.png");
    pf::ObjectPtr replay = pf::findByName(overlayView, "ButtonBuy:replay.png");
    pf::ObjectPtr home = pf::findByName(overlayView, "ButtonBuy:home.png");
    pf::ObjectPtr choice = shown(next) && chance(rng, 0.75) ? next : chance(rng, 0.7) ? replay : home;
    if (!shown(choice)) return std::nullopt;
    return tap(rng, plus(centreOf(choice), scatter(rng, 15)), "checkpoint button");
  }

  // The pointer from where it waits, along what is left of the current stroke and a little beyond, held
  // there while the pointer catches up; now and then lifted half-way.
  std::optional<Aim> stroke(views::SceneTracing& game) {
    const views::SceneTracing::LevelState& ls = game.levelState();
    if (!ls.cur_line || *ls.cur_line < 1 || *ls.cur_line > int(ls.lines.size()) || !ls.pointer.group) return std::nullopt;
    const views::tracing::InkLine& line = *ls.lines[size_t(*ls.cur_line - 1)];
    if (line.step <= 0) return std::nullopt;
    const pf::Group* canvas = ls.pointer.group->parent();
    auto along = [&](double t) {
      views::tracing::Vec p = line.point(t);
      return canvas ? canvas->localToContent({p.x, p.y}) : pf::Point{p.x, p.y};
    };
    Aim a{{plus(contentOf(ls.pointer.group), scatter(rng, 12))}, 0, 0, "stroke"};
    double end = chance(rng, 0.2) ? ls.progress + uniform(rng, 0, 1 - ls.progress) : 1;
    double wobble = uniform(rng, 0, 8);
    for (double t = ls.progress + line.step / 5; t < end; t += line.step / 5) a.path.push_back(plus(along(t), scatter(rng, wobble)));
    pf::Point last = along(end), before = along(end - line.step / 5);
    double len = std::hypot(last.x - before.x, last.y - before.y);
    if (end >= 1 && len > 0) {
      a.path.push_back({last.x + (last.x - before.x) / len * 15, last.y + (last.y - before.y) / len * 15});
      a.holdMs = uniform(rng, 300, 900);
    } else {
      a.path.push_back(last);
    }
    double length = 0;
    for (size_t i = 1; i < a.path.size(); ++i) length += std::hypot(a.path[i].x - a.path[i - 1].x, a.path[i].y - a.path[i - 1].y);
    a.durationMs = std::max(100.0, length / uniform(rng, 0.15, 0.45));
    return a;
  }

  // A piece toward a slot of its kind, mostly, and near enough to snap, mostly.
  std::optional<Aim> piece() {
    std::vector<pf::ObjectPtr> pieces;
    for (const pf::ObjectPtr& p : named(view, "piece "))
      if (p->hasTouchListener()) pieces.push_back(p);
    std::vector<pf::ObjectPtr> slots = named(view, "slot ", true);
    if (pieces.empty() || slots.empty()) return std::nullopt;
    const pf::ObjectPtr& piece = pick(rng, pieces);
    // "piece 2.1 circle" is of the kind 2, as is "slot 2.3 sun_circle".
    std::string kind = "slot " + piece->name.substr(6, piece->name.find('.') - 6) + ".";
    std::vector<pf::ObjectPtr> own;
    for (const pf::ObjectPtr& s : slots)
      if (s->name.rfind(kind, 0) == 0) own.push_back(s);
    const pf::ObjectPtr& slot = !own.empty() && chance(rng, 0.8) ? pick(rng, own) : pick(rng, slots);
    return carry(rng, contentOf(piece), plus(contentOf(slot), scatter(rng, chance(rng, 0.85) ? 22 : 70)), "piece");
  }

  // One half of a tile that is at rest, carried toward the join window beside its partner, or now and
  // then beside the partner of another tile.
  std::optional<Aim> tile() {
    std::vector<std::shared_ptr<pieces::MatchingTile>> ready;
    for (const pf::ObjectPtr& o : named(view, "")) {
      auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(o);
      if (t && !t->joining() && !t->joined() && t->alpha >= 1 && t->leftHalf()->hasTouchListener() &&
          still(t->leftHalf().get()) && still(t->rightHalf().get()))
        ready.push_back(t);
    }
    if (ready.empty()) return std::nullopt;
    const auto& t = pick(rng, ready);
    const auto& partnerTile = ready.size() > 1 && chance(rng, 0.2) ? pick(rng, ready) : t;
    bool moveLeft = chance(rng, 0.7);
    const pf::ObjectPtr& moved = moveLeft ? t->leftHalf() : t->rightHalf();
    pf::ObjectPtr partner = moveLeft ? partnerTile->rightHalf() : partnerTile->leftHalf();
    // Joined when the right half stands 55 to 195 times the scale right of the left one, level with it.
    double s = t->scale(), gap = chance(rng, 0.85) ? uniform(rng, 65, 180) : uniform(rng, -60, 320);
    pf::Point offset{(moveLeft ? -gap : gap) * s, uniform(rng, -45, 45) * s};
    return carry(rng, contentOf(moved), plus(contentOf(partner), offset), "tile");
  }

  std::optional<Aim> letter(pieces::LetterPuzzle& puzzle) {
    if (puzzle.stage() == pieces::LetterPuzzle::Stage::Active) return tap(rng, emptySpot(), "letter broken");
    if (puzzle.stage() != pieces::LetterPuzzle::Stage::Broken) return std::nullopt;
    std::vector<const pieces::LetterPuzzle::Piece*> loose;
    for (const auto& p : puzzle.pieces())
      if (!p.placed && p.img && p.img->hasTouchListener() && still(p.img.get())) loose.push_back(&p);
    if (loose.empty()) return std::nullopt;
    const pieces::LetterPuzzle::Piece& p = *pick(rng, loose);
    pf::Point home = puzzle.localToContent(p.dest);
    return carry(rng, contentOf(p.img), plus(home, scatter(rng, chance(rng, 0.85) ? 20 : 70)), "letter piece");
  }

  std::optional<Aim> apple(pieces::Tree& tree) {
    std::vector<pf::ObjectPtr> hanging;
    for (const auto& a : tree.apples())
      if (!a.dropped && a.picture && a.picture->hasTouchListener() && shown(a.picture)) hanging.push_back(a.picture);
    if (hanging.empty()) return std::nullopt;
    return tap(rng, plus(contentOf(pick(rng, hanging)), scatter(rng, 10)), "apple");
  }

  // What leads on once a picture is done: the picture itself (it speaks), then the next button.
  std::optional<Aim> leadOn() {
    std::vector<pf::ObjectPtr> targets;
    for (const pf::ObjectPtr& o : named(view, "picture "))
      if (o->hasTouchListener()) targets.push_back(o);
    for (const pf::ObjectPtr& o : named(view, "ButtonBuy:next.png"))
      if (o->hasTouchListener()) targets.push_back(o);
    if (targets.empty()) return std::nullopt;
    return tap(rng, plus(centreOf(pick(rng, targets)), scatter(rng, 12)), "lead on");
  }

  std::optional<Aim> game() {
    pf::SceneManager& sm = host.engine().scenes();
    if (auto* tracing = dynamic_cast<views::SceneTracing*>(sm.currentScene().get())) return stroke(*tracing);
    for (const pf::ObjectPtr& o : named(view, "LetterPuzzle "))
      if (auto p = std::dynamic_pointer_cast<pieces::LetterPuzzle>(o))
        if (auto a = letter(*p)) return a;
    for (const pf::ObjectPtr& o : named(view, "number nb_"))
      if (auto n = std::dynamic_pointer_cast<pieces::Number>(o); n && n->stage() == pieces::Number::Stage::Waiting)
        return watch("number watched");
    if (auto tree = std::dynamic_pointer_cast<pieces::Tree>(pf::findByName(view, "tree")); tree && tree->alpha >= 1)
      if (auto a = apple(*tree)) return a;
    // The cards and shapes that introduce a kind wait for a touch anywhere.
    if (!named(view, "intro ").empty()) return tap(rng, plus({w / 2, h / 2}, scatter(rng, 60)), "intro");
    if (auto a = piece()) return a;
    if (auto a = tile()) return a;
    // The colours game introduces a colour with its splash bursting, until a touch.
    if (!named(view, "burst ").empty()) return watch("colour watched");
    return leadOn();
  }
};

bool isGameScene(const std::string& name) { return name.rfind("views.", 0) == 0 || name == "PuzzleScene"; }

}  // namespace

std::optional<Aim> aimAtScreen(pf::HeadlessHost& host, std::mt19937_64& rng) {
  pf::SceneManager& sm = host.engine().scenes();
  // While a scene comes in, a child at play waits for it.
  if (sm.busy()) return Aim{};
  if (!sm.currentScene() || !sm.currentScene()->view()) return std::nullopt;
  const pf::Display& d = host.engine().display();
  Screen s{host, rng, host.engine().stage(), sm.currentScene()->view(), d.contentWidth(), d.contentHeight()};
  std::string scene = sm.currentSceneName(), overlay = sm.overlayName();
  if (overlay == shell::SceneMidGame::kName && sm.overlayScene() && sm.overlayScene()->view())
    return s.overlayButtons(sm.overlayScene()->view());
  if (!overlay.empty()) return std::nullopt;
  if (scene == "SceneMainMenu") return s.menu();
  if (!isGameScene(scene)) return std::nullopt;
  if (std::optional<Aim> a = s.game()) return a;
  // Nothing to play yet (a voice, a glide, a burst): mostly wait for it rather than touch at random.
  if (chance(rng, 0.85)) return Aim{};
  return std::nullopt;
}

}  // namespace harness
