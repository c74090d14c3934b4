// Saves under every failure and power cut the file layer can have: whatever step it hits, the next
// start-up must find the record from before the save or the one after it, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "faulty_disk.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/startup/shell_fixture.h"

namespace {

using harness::FaultyDisk;
using harness::PowerLoss;
using pf::Json;
using shell::app;

struct Scenario {
  const char* name;
  const char* stored;  // the user's file before, or nullptr for a first start
  bool savesAtStartUp;  // the save under test is start-up's own (the upgrade of an old record)
};

const Scenario kScenarios[] = {
    {"a game's progress saved over the stored record",
     R"({"dataVersion":"2.0","isMusic":true,"isSound":false,"isLector":true,"isAds":true,
        "animalsProgress":3,"animalsCompleted":6.25,"colorsProgress":"red","future":{"kept":[1,2]}})",
     false},
    {"the first save of a new user", nullptr, false},
    {"the upgrade of a record without a format version, at start-up",
     R"({"isMusic":false,"isSound":true,"lettersProgress":5,"sportsProgress":9})", true},
};

constexpr PowerLoss kLosses[] = {PowerLoss::UnsyncedData, PowerLoss::UnsyncedEntries, PowerLoss::Both};

// What a plan does to one save.
struct Plan {
  enum Kind { None, Fail, Cut } kind = None;
  int step = 0;
  bool retry = false;  // after a failed save, the app saves again and that one goes through
  bool removalsFail = false;  // and the failed save cannot remove its temporary file
  std::string describe() const {
    std::ostringstream s;
    s << (kind == Fail ? "fail" : kind == Cut ? "cut" : "no fault") << " at step " << step << (retry ? ", retried" : "")
      << (removalsFail ? ", removal failing" : "");
    return s.str();
  }
};

// Wraps the disk so that one step reports success without doing anything: a save that skips it.
class SkippingOps : public pf::FileOps {
 public:
  SkippingOps(std::shared_ptr<pf::FileOps> inner, std::string skipped) : inner_(std::move(inner)), skip_(std::move(skipped)) {}
  bool readAll(const std::string& p, std::string& text) override { return inner_->readAll(p, text); }
  std::FILE* open(const std::string& p) override { return inner_->open(p); }
  bool write(std::FILE* f, std::string_view d) override { return inner_->write(f, d); }
  bool flush(std::FILE* f) override { return inner_->flush(f); }
  bool sync(std::FILE* f) override { return skip_ == "sync" || inner_->sync(f); }
  bool close(std::FILE* f) override { return inner_->close(f); }
  bool rename(const std::string& a, const std::string& b) override { return inner_->rename(a, b); }
  bool syncFolder(const std::string& d) override { return skip_ == "syncFolder" || inner_->syncFolder(d); }
  bool remove(const std::string& p) override { return inner_->remove(p); }

 private:
  std::shared_ptr<pf::FileOps> inner_;
  std::string skip_;
};

using Decorate = std::function<std::shared_ptr<pf::FileOps>(std::shared_ptr<pf::FileOps>)>;

class SaveFaultsTest : public shelltest::ShellHostTest {
 protected:
  void SetUp() override {
    ShellHostTest::SetUp();
    res.put("data/userData.json",
            R"({"dataVersion":"2.0","isMusic":true,"isSound":true,"isLector":true,"isAds":true,"template":true})");
    res.put("data/lang_en.json", R"({"Adults":"Adults only"})");
  }

  void layStored(const Scenario& s) {
    for (const std::string& name : docs.names()) std::filesystem::remove(docs / name);
    if (s.stored) docs.put("userData.json", s.stored);
  }

  void startApp(const std::shared_ptr<pf::FileOps>& ops = nullptr) {
    startHost();
    if (ops) host->services().files->setFileOps(ops);
    shell::startUp({shell::Settings{}, [] { return 1.0; }});
  }

  // What a child changes in a game and the parent zone, saved; the same record however often it runs.
  static void playAndSave() {
    app().isMusic = false;
    shell::GameProgress& animals = app().progress(shell::GameKey::animals);
    animals.lvl = Json(4);
    animals.completed = 100.0 * 3 / 32;
    app().progress(shell::GameKey::colors).lvl.reset();
    app().saveUserData();
  }

  void stopApp() {
    host.reset();
    app().reset();
  }

  // The record a fresh start-up on the folder as it is now ends with, and whether it found the file unreadable.
  Json freshStart(bool* foundUnreadable) {
    startApp();
    Json record = app().userData;
    *foundUnreadable = host->consoleHas("holds no JSON object") || host->consoleHas("kept the unreadable file");
    stopApp();
    return record;
  }

  struct Run {
    Json found;
    bool unreadable = false;
    std::vector<std::string> steps;
    // Files other than the record (and records kept aside) after the next start.
    std::vector<std::string> strays;
  };

  Run run(const Scenario& s, const Plan& plan, std::optional<PowerLoss> loss, const Decorate& decorate) {
    layStored(s);
    auto disk = std::make_shared<FaultyDisk>(docs.path());
    if (plan.kind == Plan::Fail) disk->failAt(plan.step);
    if (plan.kind == Plan::Cut) disk->cutAt(plan.step);
    if (plan.removalsFail) disk->failRemovals();
    std::shared_ptr<pf::FileOps> ops = decorate ? decorate(disk) : disk;
    if (s.savesAtStartUp) {
      startApp(ops);
    } else {
      startApp();
      host->services().files->setFileOps(ops);
      playAndSave();
      if (plan.retry) playAndSave();
    }
    Run r;
    r.steps = disk->stepLog();
    stopApp();
    if (loss) disk->restore(*loss);
    r.found = freshStart(&r.unreadable);
    for (const std::string& name : docs.names())
      if (name != "userData.json" && name.rfind("userData.json.corrupt-", 0) != 0) r.strays.push_back(name);
    return r;
  }

  // Every way the scenario's save can go wrong, and what the next start-up found each time.
  std::vector<std::string> problems(const Scenario& s, const Decorate& decorate = nullptr) {
    std::vector<std::string> out;
    layStored(s);
    bool unreadable = false;
    Json before = freshStart(&unreadable);
    Run clean = run(s, {}, std::nullopt, decorate);
    Json after = clean.found;
    int steps = int(clean.steps.size());
    if (steps == 0) out.push_back("the save wrote nothing");
    if (before == after && !s.savesAtStartUp) out.push_back("the save changed nothing");

    auto judge = [&](const Plan& plan, std::optional<PowerLoss> loss, bool mustBeNew) {
      Run r = run(s, plan, loss, decorate);
      std::string where = plan.describe() + (loss ? std::string(", then ") + harness::powerLossName(*loss) : "");
      if (r.unreadable) out.push_back(where + ": the next start found an unreadable file");
      if (!r.strays.empty()) out.push_back(where + ": the next start left " + r.strays.front() + " behind");
      if (mustBeNew && r.found != after)
        out.push_back(where + ": the next start did not find the new record but " + r.found.dump());
      else if (r.found != before && r.found != after)
        out.push_back(where + ": the next start found neither record but " + r.found.dump());
    };
    for (int step = 1; step <= steps; ++step) {
      for (PowerLoss loss : kLosses) {
        judge({Plan::Cut, step}, loss, false);
        judge({Plan::Fail, step}, loss, false);
        if (!s.savesAtStartUp) judge({Plan::Fail, step, true}, loss, true);
      }
      judge({Plan::Fail, step, false, true}, std::nullopt, false);
      judge({Plan::Fail, step}, std::nullopt, false);
    }
    // A save that has returned stays made, whatever the power does next.
    for (PowerLoss loss : kLosses) judge({Plan::Cut, steps + 1}, loss, true);
    return out;
  }
};

TEST_F(SaveFaultsTest, EveryFaultAtEveryStepLeavesTheOldRecordOrTheNewOne) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    std::vector<std::string> found = problems(s);
    EXPECT_TRUE(found.empty()) << found.size() << " problems, the first: " << found.front();
  }
}

TEST_F(SaveFaultsTest, TheSaveSyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
  Run r = run(kScenarios[0], {}, std::nullopt, nullptr);
  auto at = [&](const char* step) { return std::find(r.steps.begin(), r.steps.end(), step) - r.steps.begin(); };
  ASSERT_LT(at("syncFolder"), long(r.steps.size())) << "the folder is never synced";
  EXPECT_LT(at("write"), at("sync"));
  EXPECT_LT(at("sync"), at("rename"));
  EXPECT_LT(at("rename"), at("syncFolder"));
}

// The harness itself: a save that leaves out a sync must be caught.
TEST_F(SaveFaultsTest, ASaveThatSkipsASyncIsCaught) {
  struct Case {
    const char* skipped;
    const char* expected;  // part of the problem the harness must report
  } cases[] = {
      {"sync", "unsynced data dropped: the next start found an unreadable file"},
      {"syncFolder", "unsynced names dropped: the next start did not find the new record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skipped);
    std::vector<std::string> found = problems(kScenarios[0], [&](std::shared_ptr<pf::FileOps> disk) {
      return std::make_shared<SkippingOps>(std::move(disk), c.skipped);
    });
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const std::string& p) { return p.find(c.expected) != std::string::npos; }))
        << found.size() << " problems";
  }
}

}  // namespace
