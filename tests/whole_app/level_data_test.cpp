#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "platform/file_ops.h"
#include "support/app_fixture.h"

namespace {

constexpr const char* kSequences = "data/levelSequences.json";

// The real files, but for the level sequences, which are missing or hold the given text.
class SequencesFile : public pf::FileOps {
 public:
  explicit SequencesFile(std::optional<std::string> text) : text_(std::move(text)) {}
  bool readAll(const std::string& path, std::string& text) override {
    if (!path.ends_with(kSequences)) return real_.readAll(path, text);
    if (!text_) {
      errno = ENOENT;
      return false;
    }
    text = *text_;
    return true;
  }
  std::FILE* open(const std::string& path) override { return real_.open(path); }
  bool write(std::FILE* f, std::string_view data) override { return real_.write(f, data); }
  bool flush(std::FILE* f) override { return real_.flush(f); }
  bool sync(std::FILE* f) override { return real_.sync(f); }
  bool close(std::FILE* f) override { return real_.close(f); }
  bool rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
  bool syncFolder(const std::string& folder) override { return real_.syncFolder(folder); }
  bool remove(const std::string& path) override { return real_.remove(path); }

 private:
  std::optional<std::string> text_;
  pf::PosixFileOps real_;
};

class LevelData : public apptest::AppFixture {
 protected:
  bool consoleSays(const std::string& what) {
    for (const auto& line : host().console())
      if (line.find(what) != std::string::npos) return true;
    return false;
  }
};

// A level file that is missing or refused says so on the console when a game reads it; every game then
// opens with nothing to play, nothing faults, and its home button leads back to the menu.
TEST_F(LevelData, AMissingOrBrokenSequenceFileIsRefusedAndNoGameFaults) {
  struct Case {
    const char* label;
    std::optional<std::string> text;
    const char* says;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "cannot read data/levelSequences.json"},
      {"cut short", R"({"SceneTracing": ["horizontal", )", "refused data/levelSequences.json"},
      {"a mistyped checkpoint", R"({"SceneTracing": ["horizontal", "pause_fromstart"]})", "unknown checkpoint"},
      {"a checkpoint first", R"({"SceneNumbers": ["pause", "1"]})", "ends no block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    start({.fileOps = std::make_shared<SequencesFile>(c.text)});
    for (const char* game :
         {"tracing", "colors", "shapes", "letters", "numbers", "animals", "music", "vehicles", "sports", "shapes2"}) {
      SCOPED_TRACE(game);
      openGame(game);
      advance(3000);
      goHome();
      ASSERT_TRUE(waitForScene("SceneMainMenu")) << "the game did not lead home";
    }
    EXPECT_TRUE(consoleSays(c.says));
    stop();
  }
}

}  // namespace
