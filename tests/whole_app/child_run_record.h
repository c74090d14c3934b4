#pragma once
// The record of the scripted child's whole run: after each of its steps, the virtual time, the app-wide
// state, the audio and advert calls since the step before, and the display tree. A redesign that keeps
// behaviour gives the same record; one that changes it is shown at the first step that differs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/app_fixture.h"

namespace childrun {

// One JSON object a line: a header with the run's options, then one per step, its fields in the order
// written.
using Line = nlohmann::ordered_json;
using Record = std::vector<Line>;

// The whole display tree after every step would make tens of megabytes: each step keeps the tree's hash,
// and the tree itself is kept whenever the scene or overlay changes and at least every this many steps.
constexpr int kTreeEvery = 200;

// Listens to the fixture's steps from construction on and records each one.
class Recorder {
 public:
  Recorder(apptest::AppFixture& f, const apptest::StartOptions& options);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Steps from now on are the game's (or "start", "home").
  void setGame(const std::string& game) {
    game_ = game;
    gameStep_ = 0;
  }
  const Record& record() const { return record_; }

 private:
  void step(const std::string& action, const nlohmann::json& details);
  std::string normalised(std::string text) const;

  apptest::AppFixture& f_;
  Record record_;
  std::string game_ = "start";
  int gameStep_ = 0;
  const pf::HeadlessHost* host_ = nullptr;
  size_t audioSeen_ = 0, advertsSeen_ = 0;
  Line lastState_;
  std::string lastScreen_;
  int sinceTree_ = 0;
};

// Empty when the file is missing or a line does not parse.
Record read(const std::string& path);
bool write(const Record& record, const std::string& path);

// Where the fresh run first departs from the recorded one, in a few lines; empty when they agree.
std::string firstDifference(const Record& recorded, const Record& fresh);

}  // namespace childrun
