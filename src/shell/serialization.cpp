/*
 * Loads the user-data record from the documents, falling back to the packaged template, and writes
 * it back whole. A load first clears what an interrupted write left, then reads, decodes and, when
 * the record has no version, upgrades and saves it. Content that will not decode is renamed out of
 * the way, while a file that cannot be read is marked in the file system, and saveUserData checks
 * that mark before it writes.
 */
#include "shell/serialization.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

namespace shell {

Serialization::Serialization() : files_(pf::services().files.get()) {}

std::string Serialization::fullPath(pf::Folder folder, const std::string& name) const {
  return files_->path(folder, name).value_or(name);
}

std::optional<pf::Json> Serialization::decodeRecord(const std::string& text, const std::string& path) {
  std::string error;
  std::optional<pf::Json> record = pf::decodeJson(text, &error);
  if (record && record->is_object()) return record;
  pf::log("user data: " + path + " holds no JSON object" + (error.empty() ? "" : ": " + error));
  return std::nullopt;
}

// A record that cannot be read may still be worth rescuing by hand: keep it under a name no earlier
// one has, rather than let the next save overwrite it.
void Serialization::keepAside() {
  // With .corrupt-1 and .corrupt-2 taken, the file becomes userData.json.corrupt-3. A failed
  // rename ends the search instead of trying the next number.
  for (int n = 1; n < 1000; ++n) {
    std::string name = std::string(kFileName) + ".corrupt-" + std::to_string(n);
    if (files_->exists(pf::Folder::Documents, name)) continue;
    if (files_->rename(pf::Folder::Documents, kFileName, name))
      pf::log("user data: kept the unreadable file as " + fullPath(pf::Folder::Documents, name));
    else
      pf::log("user data: could not keep the unreadable file aside");
    return;
  }
  pf::log("user data: too many unreadable files kept, this one is not");
}

std::optional<pf::Json> Serialization::loadUserData() {
  if (!files_) return std::nullopt;
  files_->removeLeftoverOfWrite(pf::Folder::Documents, kFileName);
  std::string path = fullPath(pf::Folder::Documents, kFileName);
  pf::log("LoadFrom: " + path);
  std::optional<pf::Json> record;
  pf::FileRead stored = files_->readFile(pf::Folder::Documents, kFileName);
  if (stored.outcome == pf::FileRead::Outcome::Read) {
    record = decodeRecord(stored.text, path);
    if (!record) keepAside();
  } else if (stored.outcome == pf::FileRead::Outcome::Unreadable) {
    // It may hold a child's whole progress: this run plays without it rather than replace it.
    files_->leaveAlone(pf::Folder::Documents, kFileName);
    pf::log("user data: cannot read " + path + " (" + stored.why +
            "); playing from the template, saving nothing over it until the next start");
  }
  // The record is empty here when there was no stored file, when its content was refused or when
  // it could not be read.
  if (!record) {
    pf::log("LoadFrom: " + fullPath(pf::Folder::Resources, kTemplateName));
    std::optional<std::string> text = files_->read(pf::Folder::Resources, kTemplateName);
    if (!text) {
      pf::log("user data: no template either");
      return std::nullopt;
    }
    pf::log("READ template data");
    record = decodeRecord(*text, fullPath(pf::Folder::Resources, kTemplateName));
    if (!record) return std::nullopt;
  }
  // The template passes this check too, so a template without a version is upgraded and saved as
  // the user's first file.
  if (!record->contains("dataVersion")) upgrade(*record);
  return record;
}

// Overwrites these fields whatever they held, so it must run only on a record without a version:
// on a later one it would reset the progress of these five games.
void Serialization::upgrade(pf::Json& record) {
  pf::log("user data: no dataVersion, upgrading to 2.0");
  record["isAds"] = true;
  for (const char* game : {"sports", "animals", "music", "vehicles", "shapes2"}) {
    record[std::string(game) + "Progress"] = 1;
    record[std::string(game) + "Completed"] = 0;
  }
  record["dataVersion"] = "2.0";
  // The result is not used: if the save fails, the caller still gets the upgraded record.
  saveUserData(&record);
}

bool Serialization::saveUserData(const pf::Json* record) {
  if (!record || !files_ || files_->isLeftAlone(pf::Folder::Documents, kFileName)) return false;
  std::string path = fullPath(pf::Folder::Documents, kFileName);
  pf::log("Saveto: " + path);
  std::optional<std::string> text = pf::encodeJson(*record);
  if (!text) {
    pf::log("Unable to save file: " + path + ": the record nests too deeply");
    return false;
  }
  if (!files_->write(pf::Folder::Documents, kFileName, *text)) {
    pf::log("Unable to save file: " + path);
    return false;
  }
  return true;
}

void Serialization::remove() { pf::log("Serialization instance destroyed"); }

}  // namespace shell
