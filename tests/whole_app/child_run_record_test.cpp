// The scripted child's whole run, step by step, against the run recorded in tests/whole_app: a change
// that alters what the child sees or hears shows at the first step that differs. LL_RECORD_CHILD_RUN=1
// (scripts/record-child-run) records the run again instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/game_play.h"
#include "whole_app/child_run_record.h"

namespace {

using childrun::Record;
using json = childrun::Line;

std::string recordPath(const std::string& edition) {
  // The path is built from the source folder, so a run started from any working directory reads
  // and writes the same file, one for each edition: "ADS" gives child_run_ADS.jsonl.
  return std::string(LL_SOURCE_DIR) + "/tests/whole_app/child_run_" + edition + ".jsonl";
}

class ChildRun : public apptest::AppFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // From a fresh start, every game to its end in the shelf's order, home between games.
  void playAll(childrun::Recorder& recorder, const apptest::StartOptions& options) {
    // A fatal failure ends just the function it occurs in. The macro makes playAll return too, so
    // no further game is played on top of a stuck one, while the test body still goes on to the
    // comparison.
    ASSERT_NO_FATAL_FAILURE(start(options));
    for (const std::string& game : apptest::shelfOrder(*this)) {
      recorder.setGame(game);
      ASSERT_NO_FATAL_FAILURE(apptest::playToEnd(*this, game));
      // Set before the overlay is left, so the steps that lead home are counted from 1 under
      // "home" and not added to the game's.
      recorder.setGame("home");
      ASSERT_NO_FATAL_FAILURE(apptest::play::overlayHome(*this));
    }
  }
};

TEST_P(ChildRun, GivesTheRecordedRun) {
  apptest::StartOptions options;
  options.device = "desktop";
  options.edition = GetParam();
  options.seed = 1;
  // Must exist before playAll calls start(): it hears steps only from its construction on, and
  // files them under "start" until the first setGame.
  childrun::Recorder recorder(*this, options);
  // A child that gets stuck still leaves its steps so far to compare.
  playAll(recorder, options);
  const Record& fresh = recorder.record();
  const std::string path = recordPath(GetParam());
  const char* again = std::getenv("LL_RECORD_CHILD_RUN");
  if (again && std::strcmp(again, "1") == 0) {
    // Checked before the write, so a failed run leaves the earlier record on disk as it was.
    ASSERT_FALSE(HasFailure()) << "a run that fails is not recorded";
    ASSERT_TRUE(childrun::write(fresh, path)) << "cannot write " << path;
    // The first line is the header, not a step, hence the minus one. The skip also returns, so a
    // recording run compares nothing and is reported as skipped, not passed.
    GTEST_SKIP() << "recorded " << fresh.size() - 1 << " steps to " << path;
  }
  const Record recorded = childrun::read(path);
  ASSERT_FALSE(recorded.empty()) << "no readable record at " << path << "; scripts/record-child-run records one";
  const std::string difference = childrun::firstDifference(recorded, fresh);
  EXPECT_TRUE(difference.empty()) << difference
                                  << "\nif the change is meant, scripts/record-child-run records the run again";
}

INSTANTIATE_TEST_SUITE_P(Editions, ChildRun, ::testing::Values("ADS", "FULL"),
                         [](const auto& info) { return info.param; });

// Where two records first part, on small records made by hand.
json stepOf(const std::string& game, int n, double t, json extra = json::object()) {
  json s = {{"game", game}, {"step", n}, {"do", "wait"}, {"with", {{"ms", 100}}}, {"t", t}, {"tree", "h"}};
  // Replaces whole fields and adds new ones: {"t", 150} overrides t, while "audio" joins the
  // defaults.
  s.update(extra);
  return s;
}

TEST(ChildRunRecord, NamesTheFirstStepThatDiffersAndWhatDiffers) {
  const json header = {{"childRun", {{"edition", "FULL"}}}};
  const json state = {{"scene", "views.SceneTracing"}, {"progress", {{"tracing", {{"lvl", 1}}}}}};
  // The header sits at index 0, so an index equals the step's number in the whole run: index 2 is
  // step 2 of 3, and also tracing's own step 1.
  const Record base = {header,
                       stepOf("start", 1, 0, {{"state", state}, {"lines", {"group \"stage\"", "  image \"a\" x=1"}}}),
                       stepOf("tracing", 1, 100, {{"audio", {"100 play a.mp3 ch=2"}}}),
                       stepOf("tracing", 2, 200, {{"tree", "h"}, {"lines", {"group \"stage\"", "  image \"a\" x=1"}}})};
  struct Case {
    const char* what;
    Record fresh;
    std::vector<std::string> said;
  };
  auto with = [&](size_t i, const json& patch) {
    Record r = base;
    r[i].update(patch);
    return r;
  };
  // A later state is a JSON Patch on the one before. The patch holds just the new value 2; the 1
  // in the expected "1 -> 2" has to come from the full state in step 1.
  Record later = with(2, {{"state", json::parse(R"([{"op": "replace", "path": "/progress/tracing/lvl", "value": 2}])")}});
  Record shorter(base.begin(), base.end() - 1);
  Record lasting = with(2, {{"tree", "k"}});
  lasting[3]["tree"] = "k";
  // Step 2 has a hash but no lines, so the differing image can be shown only from step 3, the next
  // step that keeps its tree.
  lasting[3]["lines"][1] = "  image \"a\" x=2";
  const Case cases[] = {
      {"the same", base, {}},
      {"time", with(2, {{"t", 150}}), {"step 2 of 3", "tracing, its step 1", "t: 100 recorded, 150 now"}},
      {"state", later, {"step 2 of 3", "/progress/tracing/lvl: 1 -> 2"}},
      {"audio", with(2, {{"audio", {"100 play b.mp3 ch=2"}}}), {"audio:", "- 100 play a.mp3 ch=2", "+ 100 play b.mp3 ch=2"}},
      {"a passing tree", with(2, {{"tree", "k"}}), {"hash h recorded, k now", "at step 3, is the same"}},
      {"a lasting tree", lasting, {"step 2 of 3", "at step 3, differs", "-   image \"a\" x=1", "+   image \"a\" x=2"}},
      {"a shorter run", shorter, {"ends after step 2 of the record's 3", "tracing, its step 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string said = childrun::firstDifference(base, c.fresh);
    // Needed for "the same", whose empty list gives the loop below nothing to check.
    EXPECT_EQ(said.empty(), c.said.empty()) << said;
    for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << part << " not in:\n" << said;
  }
}

}  // namespace
