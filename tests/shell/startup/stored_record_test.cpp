// Every state the stored record can be found in at start-up, through the real app: it comes up to the
// menu, says what it found, and no save of the run loses progress that could be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "harness/faulty_disk.h"
#include "platform/json.h"
#include "shell/app_state.h"
#include "shell/serialization.h"
#include "support/app_fixture.h"

namespace {

using nlohmann::json;

// A child's record with progress in three games, every flag set apart from the template's.
json childRecord() {
  return json::parse(R"({"dataVersion":"2.0","isMusic":false,"isSound":true,"isLector":false,"isAds":false,
    "colorsProgress":"red","colorsCompleted":25,"lettersProgress":5,"lettersCompleted":31.25,
    "animalsProgress":3,"animalsCompleted":12.5,"future":{"kept":[1,2]}})");
}

json withPlace(const char* game, json lvl) {
  json r = childRecord();
  r[std::string(game) + "Progress"] = std::move(lvl);
  return r;
}

// The child's record with its unknown key `levels` deep, the record counted.
std::string nestedRecordText(int levels) {
  json r = childRecord();
  r["future"] = "@";
  std::string text = r.dump();
  size_t at = text.find("\"@\"");
  return text.replace(at, 3, std::string(size_t(levels - 1), '[') + std::string(size_t(levels - 1), ']'));
}

// What a name in the documents holds: a file's bytes, or a folder's names and files.
std::string contentsOf(const std::filesystem::path& p) {
  if (!std::filesystem::is_directory(p)) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string out = "folder:";
  for (const auto& e : std::filesystem::recursive_directory_iterator(p))
    out += " " + e.path().filename().string() + "=" + contentsOf(e.path());
  return out;
}

class StoredRecordTest : public apptest::AppFixture {
 protected:
  void clearDocuments() const {
    ::chmod((documents() / "userData.json").c_str(), 0700);
    for (const std::string& name : documents().names()) std::filesystem::remove_all(documents() / name);
  }
  // The console lines about the user data, from the start of this run.
  std::vector<std::string> userDataLines() {
    std::vector<std::string> out;
    for (const std::string& l : host().console())
      if (l.rfind("user data:", 0) == 0) out.push_back(l);
    return out;
  }
  bool consoleHas(const std::string& prefix) {
    for (const std::string& l : host().console())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The flags and places the app plays with.
  json played() {
    json s = state();
    return {{"isMusic", s["isMusic"]}, {"isSound", s["isSound"]}, {"isLector", s["isLector"]},
            {"isAds", s["isAds"]}, {"progress", s["progress"]}};
  }
  // The same, as a record holds them.
  static json playedFrom(const json& record) {
    json progress = json::object();
    for (shell::GameKey k : shell::kGameKeys) {
      std::string key(shell::keyName(k));
      auto get = [&](const std::string& name) { return record.contains(name) ? record[name] : json(); };
      progress[key] = {{"lvl", get(shell::progressKey(k))}, {"completed", get(shell::completedKey(k))}};
    }
    auto flag = [&](const char* name) { return record.value(name, false); };
    return {{"isMusic", flag("isMusic")}, {"isSound", flag("isSound")}, {"isLector", flag("isLector")},
            {"isAds", flag("isAds")}, {"progress", progress}};
  }
  static json packagedTemplate() {
    std::ifstream in(std::string(std::getenv("LL_RESOURCES")) + "/data/userData.json");
    return json::parse(in);
  }
};

enum class Fault { None, ReadError, RefusedOpen };
// What the file holds after the run saved: the record as it was laid, the template the app played
// from, or what was laid, byte for byte, because it was never replaced.
enum class After { Record, Template, Untouched };

struct Row {
  std::string what;
  std::function<void(const testsupport::TempFolder&)> lay;
  std::vector<std::string> says;  // the "user data:" lines; a trailing '*' matches any ending
  After after;
  bool keptAside = false;  // what was laid is kept under "userData.json.corrupt-1"
  Fault fault = Fault::None;
  bool unprivileged = false;  // root reads the file whatever its mode
};

bool matches(const std::string& line, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '*') return line.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return line == pattern;
}

TEST_F(StoredRecordTest, EveryStoredStateStartsSaysWhatItFoundAndLosesNoReadableProgress) {
  const std::string path = documents() / "userData.json";
  const std::string cannotRead = "user data: cannot read " + path + " (";
  const std::string playsOn = "); playing from the template, saving nothing over it until the next start";
  const std::string keptAside = "user data: kept the unreadable file as " + path + ".corrupt-1";
  auto put = [](const std::string& text) { return [text](const testsupport::TempFolder& d) { d.put("userData.json", text); }; };
  const std::string child = childRecord().dump();

  std::vector<Row> rows = {
      {"no record yet", [](const auto&) {}, {}, After::Template},
      {"a readable record", put(child), {}, After::Record},
      {"a folder in its place",
       [](const testsupport::TempFolder& d) { d.put("userData.json/notes.txt", "a parent's notes"); },
       {cannotRead + "Is a directory" + playsOn}, After::Untouched},
      {"a read error", put(child), {cannotRead + "Input/output error" + playsOn}, After::Untouched, false,
       Fault::ReadError},
      {"no permission to open it", put(child), {cannotRead + "Permission denied" + playsOn}, After::Untouched, false,
       Fault::RefusedOpen},
      {"mode 000",
       [&](const testsupport::TempFolder& d) {
         d.put("userData.json", child);
         ::chmod(path.c_str(), 0);
       },
       {cannotRead + "Permission denied" + playsOn}, After::Untouched, false, Fault::None, true},
      {"cut short", put(child.substr(0, child.size() / 2)),
       {"user data: " + path + " holds no JSON object: [json.exception.parse_error.101] parse error*", keptAside},
       After::Template, true},
      {"an unknown key nested 100000 levels deep", put(nestedRecordText(100000)),
       {"user data: " + path + " holds no JSON object: nested deeper than 256 levels", keptAside}, After::Template,
       true},
      {"an unknown key nested to the limit", put(nestedRecordText(pf::kJsonDepthLimit)), {}, After::Record},
  };
  // A damaged place of each game: the loader keeps it as it stands, for the game to judge.
  const std::pair<const char*, json> damaged[] = {
      {"colors", 7},         {"letters", 0},   {"numbers", -1},         {"tracing", 16},   {"shapes", "3"},
      {"sports", true},      {"animals", json::array()}, {"music", json::object()}, {"vehicles", 2.5},
      {"shapes2", 99}};
  for (const auto& [game, lvl] : damaged)
    rows.push_back({std::string("a damaged place of ") + game + ": " + lvl.dump(), put(withPlace(game, lvl).dump()), {},
                    After::Record});

  const json templ = packagedTemplate();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.unprivileged && ::geteuid() == 0) {
      std::cout << "note: the row \"" << row.what << "\" is left out: root reads the file whatever its mode; "
                << "the rows of a refused open and a read error fail the read below the file system instead\n";
      continue;
    }
    clearDocuments();
    row.lay(documents());
    std::string laid = contentsOf(path);
    std::vector<std::string> laidNames = documents().names();
    apptest::StartOptions options;
    if (row.fault != Fault::None) {
      auto disk = std::make_shared<harness::FaultyDisk>(documents().path());
      disk->failReadsWith(row.fault == Fault::ReadError ? EIO : EACCES);
      options.fileOps = disk;
    }
    start(options);
    if (HasFatalFailure()) return;

    std::vector<std::string> said = userDataLines();
    EXPECT_EQ(said.size(), row.says.size()) << ::testing::PrintToString(said);
    for (size_t i = 0; i < std::min(said.size(), row.says.size()); ++i)
      EXPECT_TRUE(matches(said[i], row.says[i])) << said[i];
    EXPECT_EQ(played(), playedFrom(row.after == After::Record ? json::parse(laid) : templ));

    // The app's own save, and the parent zone's, which writes through an instance of its own.
    bool untouched = row.after == After::Untouched;
    EXPECT_EQ(shell::app().saveUserData(), !untouched);
    EXPECT_EQ(shell::Serialization().saveUserData(&shell::app().userData), !untouched);
    if (untouched) {
      EXPECT_FALSE(consoleHas("Saveto:")) << "nothing is said to be saved";
      ::chmod(path.c_str(), 0600);
      EXPECT_EQ(contentsOf(path), laid);
      EXPECT_EQ(documents().names(), laidNames);
    } else if (row.after == After::Record) {
      EXPECT_EQ(documents().get("userData.json"), json::parse(laid).dump()) << "saved back as it was stored";
    } else {
      EXPECT_EQ(storedUserData(), templ);
    }
    EXPECT_EQ(documents().has("userData.json.corrupt-1"), row.keptAside);
    if (row.keptAside) {
      EXPECT_EQ(documents().get("userData.json.corrupt-1"), laid) << "kept whole";
    }

    // Once the record can be read again, the next start plays on from it.
    if (untouched && std::filesystem::is_regular_file(path)) {
      start();
      if (HasFatalFailure()) return;
      EXPECT_TRUE(userDataLines().empty()) << ::testing::PrintToString(userDataLines());
      EXPECT_EQ(played(), playedFrom(json::parse(laid)));
    }
    stop();
  }
}

}  // namespace
