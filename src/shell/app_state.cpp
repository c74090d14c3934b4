/*
 * Moves the app-wide flags and the per-game records between typed fields and the userData JSON
 * object, in both directions, on one process-wide App. readUserData overwrites the fields from the
 * JSON, so a change not yet saved is lost. saveUserData writes them back into the same object,
 * leaving other keys in it alone, and then hands it to the file writer.
 */
#include "shell/app_state.h"

#include <cmath>
#include <cstdint>

#include "shell/sound/sound_module.h"

#include "platform/log.h"

namespace shell {

App& app() {
  static App state;
  return state;
}

GameProgress* App::findProgress(std::string_view keyName) {
  std::optional<GameKey> key = gameKeyNamed(keyName);
  return key ? &progress(*key) : nullptr;
}

namespace {
// A whole share stays a whole number in the file, as it was stored: 12, not 12.0.
pf::Json share(double v) {
  // The bound lies below 2^53, so the cast is exact: 12.0 becomes 12, while 12.5 stays a double.
  // NaN and infinity must not reach the cast, which is undefined for them.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) return pf::Json(static_cast<std::int64_t>(v));
  return pf::Json(v);
}

bool flag(const pf::Json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

void App::readUserData() {
  if (!userData.is_object()) userData = pf::Json::object();
  isMusic = flag(userData, "isMusic");
  isSound = flag(userData, "isSound");
  isLector = flag(userData, "isLector");
  isAds = flag(userData, "isAds");
  for (GameKey k : kGameKeys) {
    GameProgress& p = progress(k);
    auto lvl = userData.find(progressKey(k));
    // A JSON null counts as absent. Any other type is kept unchecked, unlike completed, which must
    // be a number.
    p.lvl = lvl != userData.end() && !lvl->is_null() ? std::optional<pf::Json>(*lvl) : std::nullopt;
    auto done = userData.find(completedKey(k));
    p.completed = done != userData.end() && done->is_number() ? std::optional<double>(done->get<double>()) : std::nullopt;
  }
}

bool App::saveUserData() {
  if (!userData.is_object()) userData = pf::Json::object();
  userData["isMusic"] = isMusic;
  userData["isSound"] = isSound;
  userData["isLector"] = isLector;
  userData["isAds"] = isAds;
  for (GameKey k : kGameKeys) {
    const GameProgress& p = progress(k);
    if (p.lvl)
      userData[progressKey(k)] = *p.lvl;
    else
      userData.erase(progressKey(k));
    if (p.completed)
      userData[completedKey(k)] = share(*p.completed);
    else
      userData.erase(completedKey(k));
  }
  // userData is already up to date here, so an early save skips only the file.
  if (!userDataFile) {
    pf::log("user data: saved before start-up, nothing written");
    return false;
  }
  return userDataFile->saveUserData(&userData);
}

void App::reset() {
  l10n = L10nModule{};
  userData = pf::Json::object();
  isMusic = isSound = isLector = isAds = false;
  AdsController.reset();
  backButtonCallback = nullptr;
  adult = false;
  userDataFile.reset();
  for (GameProgress& p : progress_) p = GameProgress{};
  // Clips belong to the audio service of the run they were loaded in.
  unloadSoundModule();
}

}  // namespace shell
