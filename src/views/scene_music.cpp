/*
 * Adds drifting notes to the picture game: a counted timer makes notes over the current picture,
 * and each note rises, fades and takes itself away. liveNotes_ holds the notes still rising, so
 * that they can be removed at once when the scene ends.
 */
#include "views/scene_music.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/random.h"

namespace views {

void SceneMusic::onCreate() {
  PictureGameScene::onCreate();
  notes_ = shell::SheetPair::load("gfx.music.notesSheet");
}

void SceneMusic::onDestroy() {
  stopNotes();
  notes_ = {};
  PictureGameScene::onDestroy();
}

void SceneMusic::spawnNotes(double durationMs) {
  stopSpawner();
  lastColumn_ = 1;
  // Rounded down: 10000 ms gives 40 notes, while 200 ms gives none and starts no timer.
  int firings = int(durationMs / kNoteEveryMs);
  if (firings <= 0) return;
  noteSpawner_ = later(kNoteEveryMs, [this] { makeNote(); }, firings);
}

void SceneMusic::stopSpawner() {
  cancelTimer(noteSpawner_);
  noteSpawner_ = 0;
}

void SceneMusic::stopNotes() {
  stopSpawner();
  auto notes = std::move(liveNotes_);
  liveNotes_.clear();
  for (auto& note : notes) note->removeSelf();  // its rise goes with it
}

void SceneMusic::makeNote() {
  // Done before the checks below, so spawning() turns false even if this last firing makes no
  // note.
  if (!pf::timers().active(noteSpawner_)) noteSpawner_ = 0;  // this was the last firing
  const auto& pic = picture();
  if (!notes_ || !pic || !board()) return;
  int frame = pf::random().range(1, kNoteFrames);
  int column = lastColumn_;
  while (column == lastColumn_) column = pf::random().range(1, kColumns);
  lastColumn_ = column;
  auto note = pf::ImageObject::fromSheet(notes_.img, frame);
  if (!note) return;
  note->name = "note";
  double width = pic->localBounds().width();
  // Column 1 lies 0.44 of the picture's width left of its x, column 5 lies 0.36 right of it.
  note->setPosition(pic->x + (column - 3.2) * width / kColumns, pic->y + pf::random().range(1, 100) - 40);
  board()->insert(note);
  liveNotes_.push_back(note);
  pf::TweenOptions rise;
  rise.time = kNoteRiseMs;
  rise.easing = pf::Easing::InSine;
  std::weak_ptr<pf::ImageObject> weak = note;
  rise.onComplete = [this, weak] {
    auto n = weak.lock();
    if (!n) return;
    std::erase(liveNotes_, n);
    n->removeSelf();
  };
  animate(note, pf::Props().alpha(0).y(note->y - kNoteRise), rise);
}

}  // namespace views
