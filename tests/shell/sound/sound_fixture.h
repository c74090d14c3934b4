#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/services/scratch_folder.h"
#include "shell/app_state.h"
#include "shell/sound/sound_module.h"

namespace soundtest {

// A headless host on the virtual clock with the recording audio backend over a folder of tones, and a
// sound module of its own. Every switch is on unless a test turns it off.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::app().reset();
    shell::app().isSound = shell::app().isLector = shell::app().isMusic = true;
    pf::random().seed(7);
    pf::ScreenSetup s;
    s.resources = res.path();
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = res.path();
    host->attachServices(pf::makeRecordingServices(config));
    sound = std::make_unique<shell::SoundModule>();
  }
  void TearDown() override {
    sound.reset();
    host.reset();
    shell::app().reset();
  }

  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }

  // A tone at the catalogue's path of a key.
  void single(const std::string& key, double ms = 400) { res.putTone(*shell::soundPaths().single(key), ms); }
  void variant(const std::string& item, int v, double ms = 400) {
    res.putTone(*shell::soundPaths().variant(item, v), ms);
  }
  void picture(const std::string& table, const std::string& name, double ms = 400) {
    res.putTone(*shell::soundPaths().inTable(table, name), ms);
  }
  // The theme is streamed, and the stream decoder goes by the file's extension: a real mp3 it must be.
  void theme(double ms = 3000) {
    res.putTone("theme.wav", ms);
    res.put(shell::soundPaths().theme, "");
    std::string cmd = "lame --quiet -b 64 '" + (res / "theme.wav") + "' '" + (res / shell::soundPaths().theme) + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "lame encodes the test theme";
  }
  void commonClips(double ms = 400) {
    for (const char* k : {"beep", "notThisOne", "tryAgain", "fanfare", "tracingPositive", "puzzleMatch"}) single(k, ms);
    for (int i = 1; i <= 9; ++i) single("praise" + std::to_string(i), ms);
  }

  std::vector<pf::AudioLogEntry> entries(const std::string& op) {
    std::vector<pf::AudioLogEntry> out;
    for (const auto& e : audio().log())
      if (e.op == op) out.push_back(e);
    return out;
  }
  std::vector<std::string> paths(const std::string& op) {
    std::vector<std::string> out;
    for (const auto& e : entries(op)) out.push_back(e.path);
    return out;
  }
  int count(const std::string& op, const std::string& path) {
    auto p = paths(op);
    return static_cast<int>(std::count(p.begin(), p.end(), path));
  }
  int count(const std::string& op) { return static_cast<int>(entries(op).size()); }
  std::string path(const std::string& key) { return *shell::soundPaths().single(key); }
  std::string path(const std::string& table, const std::string& name) {
    return *shell::soundPaths().inTable(table, name);
  }
  std::string variantPath(const std::string& item, int v) { return *shell::soundPaths().variant(item, v); }
  // What plays on the channels the games use, by path.
  std::vector<std::string> playingButTheme() {
    std::vector<std::string> out;
    for (int ch = 2; ch <= pf::AudioService::kChannels; ++ch)
      if (!audio().playing(ch).empty()) out.push_back(audio().playing(ch));
    return out;
  }

  ScratchFolder res;
  std::unique_ptr<pf::HeadlessHost> host;
  std::unique_ptr<shell::SoundModule> sound;
};

}  // namespace soundtest
