// The user's own record: any bytes in "userData.json" either load as the record they hold or are kept
// aside whole while the template takes their place; a loaded record survives a save and a load, and
// the app's state read from it survives a save as well.
#include <array>

#include "fuzz_support.h"
#include "platform/file_system.h"
#include "platform/json.h"
#include "shell/app_state.h"
#include "shell/serialization.h"

namespace {

// Carries the version that an unversioned record is expected to be upgraded to, and stands in for
// a record that cannot be read.
const char* kTemplate = R"({"dataVersion":"2.0","isMusic":true,"isSound":true,"isLector":true,"isAds":true})";

struct State {
  bool isMusic, isSound, isLector, isAds;
  // One entry per game, in the order of kGameKeys, so equal indexes in two states mean the same
  // game.
  std::array<shell::GameProgress, shell::kGameKeys.size()> progress;
  // Of a game's progress only lvl and completed count.
  bool operator==(const State& o) const {
    if (isMusic != o.isMusic || isSound != o.isSound || isLector != o.isLector || isAds != o.isAds) return false;
    for (size_t i = 0; i < progress.size(); ++i)
      if (progress[i].lvl != o.progress[i].lvl || progress[i].completed != o.progress[i].completed) return false;
    return true;
  }
};

State stateOf(shell::App& a) {
  State s{a.isMusic, a.isSound, a.isLector, a.isAds, {}};
  for (size_t i = 0; i < s.progress.size(); ++i) s.progress[i] = a.progress(shell::kGameKeys[i]);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::require;
  static fuzzing::Folders folders;
  // The static's initialiser writes the template on the first input only; that lasts because later
  // inputs empty just the documents folder.
  static bool laid = (fuzzing::Folders::put(folders.res() + "/data/userData.json", kTemplate), true);
  (void)laid;
  // Clears the last input's record and any copy kept aside, so that this input's copy can be
  // looked for under the number 1.
  fuzzing::Folders::empty(folders.docs());
  std::string_view input = fuzzing::bytes(data, size);
  const std::string stored = folders.docs() + "/userData.json";
  fuzzing::Folders::put(stored, input);

  pf::FileSystem files(folders.res(), folders.docs());
  shell::Serialization file(files);
  std::optional<pf::Json> record = file.loadUserData();
  require(record && record->is_object(), "a record comes back whatever the file holds");

  std::optional<pf::Json> decoded = pf::decodeJson(input);
  // A second decode of the same bytes picks the expected outcome. Valid JSON that is no object,
  // such as [] or 3, counts as unreadable.
  if (decoded && decoded->is_object()) {
    // With a version the whole record must match; without one, as in {"isMusic":false}, only the
    // version of the upgraded record is checked.
    if (decoded->contains("dataVersion")) require(*record == *decoded, "a versioned record loads as it stands");
    else require(record->value("dataVersion", "") == "2.0", "an unversioned record is upgraded");
  } else {
    require(*record == pf::Json::parse(kTemplate), "an unreadable file gives the template");
    require(fuzzing::Folders::get(stored + ".corrupt-1") == input, "an unreadable file is kept aside whole");
  }

  file.saveUserData(&*record);
  std::optional<pf::Json> again = file.loadUserData();
  require(again && *again == *record, "a saved record loads back the same");

  shell::App& app = shell::app();
  // The app object outlives a single input, so it is reset before use and again at the end.
  app.reset();
  app.userDataFile.emplace(files);
  app.userData = *record;
  app.readUserData();
  // Taken before the first save, as the state that the reloaded record must reproduce.
  State read = stateOf(app);
  app.saveUserData();
  // Copied after the save, because the expected file content is the record as saved, not the one
  // first loaded.
  pf::Json saved = app.userData;
  std::optional<pf::Json> reloaded = file.loadUserData();
  require(reloaded && *reloaded == saved, "the app's save loads back as it was written");
  app.userData = *reloaded;
  app.readUserData();
  require(stateOf(app) == read, "flags and progress survive a save and a load");
  // Saving again after a reload must change nothing, which catches a field that drifts or piles up
  // with each save.
  app.saveUserData();
  require(app.userData == saved, "a second save of the same state writes the same record");
  app.reset();
  return 0;
}
