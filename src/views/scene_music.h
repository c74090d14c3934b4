#pragma once
#include <memory>
#include <vector>

#include "platform/image.h"
#include "shell/sheet_pair.h"
#include "views/picture_game_scene.h"

namespace views {

// The music game: while a touched instrument plays, small notes rise and fade over it.
class SceneMusic : public PictureGameScene {
 public:
  SceneMusic() : PictureGameScene(musicMember()) {}

  static constexpr int kNoteFrames = 33;
  static constexpr int kColumns = 5;
  static constexpr double kNoteEveryMs = 250, kNotesForMs = 10000;
  static constexpr double kNoteRiseMs = 1000, kNoteRise = 150;

  void onCreate() override;
  void onDestroy() override;

  // Notes one every 250 ms for `durationMs` (the first 250 ms after the call), each in a column other
  // than the previous note's.
  void spawnNotes(double durationMs);
  // No new notes; those rising finish their rise.
  void stopSpawner();
  // No new notes, and every rising note gone at once.
  void stopNotes();

  const std::vector<std::shared_ptr<pf::ImageObject>>& liveNotes() const { return liveNotes_; }
  bool spawning() const { return noteSpawner_ != 0; }

 protected:
  void onPictureTouched() override { spawnNotes(kNotesForMs); }
  void onPictureReplayed() override { spawnNotes(kNotesForMs); }
  void onReplayEnded() override { stopSpawner(); }
  void onHeardExtras() override { stopSpawner(); }
  void onNextExtras() override { stopNotes(); }
  void onDidExitExtras() override { stopNotes(); }

 private:
  void makeNote();

  shell::SheetPair notes_;
  pf::TimerHandle noteSpawner_ = 0;
  std::vector<std::shared_ptr<pf::ImageObject>> liveNotes_;
  int lastColumn_ = 1;
};

}  // namespace views
