/*
 * Follows each byte through three stages: write() adds it to the handle's buffer, flush() moves
 * the buffer to the cached text and sync() copies the cached text to the durable one. Names have
 * two stages, joined by syncFolder(). Every operation but readAll() first asks next() whether it
 * runs, fails or is cut. Contents are kept by id and never dropped, so a rename or removal changes
 * only the name map and restore() can still reach the older content.
 */
#include "faulty_disk.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace harness {

namespace fs = std::filesystem;

const char* powerLossName(PowerLoss loss) {
  switch (loss) {
    case PowerLoss::UnsyncedData: return "unsynced data dropped";
    case PowerLoss::UnsyncedEntries: return "unsynced names dropped";
    case PowerLoss::Both: return "unsynced data and names dropped";
  }
  // Reached only by a value outside the enum.
  return "?";
}

FaultyDisk::FaultyDisk(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    int id = nextFile_++;
    // Both texts start equal, as nothing is pending yet.
    files_[id] = File{text.str(), text.str()};
    names_[entry.path().filename().string()] = id;
  }
  durableNames_ = names_;
}

FaultyDisk::~FaultyDisk() {
  for (auto& [f, h] : open_) std::fclose(f);
}

// The step is logged before it is judged, so counting starts at 1 and the default 0 of failAt_ and
// cutAt_ matches nothing. failAt(3) spoils step 3 alone and step 4 runs again; cutAt(3) stops step
// 3 and all later ones. A cut wins if both name the same step.
FaultyDisk::Outcome FaultyDisk::next(const char* step) {
  log_.push_back(step);
  int n = int(log_.size());
  if (lost_) return Outcome::Cut;
  if (n == cutAt_) {
    lost_ = true;
    return Outcome::Cut;
  }
  return n == failAt_ ? Outcome::Fail : Outcome::Run;
}

// Gives a name only for a direct child of the folder, otherwise an empty string. For the folder
// "/d", "/d/a" gives "a", while "/d/sub/a" and "/dx/a" give nothing.
std::string FaultyDisk::nameIn(const std::string& path) const {
  if (path.size() <= folder_.size() + 1 || path.compare(0, folder_.size(), folder_) != 0 || path[folder_.size()] != '/')
    return "";
  std::string name = path.substr(folder_.size() + 1);
  return name.find('/') == std::string::npos ? name : "";
}

bool FaultyDisk::readAll(const std::string& path, std::string& text) {
  if (readError_ && !nameIn(path).empty()) {
    errno = readError_;
    return false;
  }
  return real_.readAll(path, text);
}

std::FILE* FaultyDisk::open(const std::string& path) {
  if (next("open") != Outcome::Run) return nullptr;
  std::string name = nameIn(path);
  std::FILE* f = name.empty() ? nullptr : real_.open(path);
  if (!f) return nullptr;
  int id;
  if (auto it = names_.find(name); it != names_.end()) {
    id = it->second;
    // Only the cached text is emptied. The durable one stays, so a loss of data before the next
    // sync brings the old content back.
    files_[id].cached.clear();
  } else {
    id = nextFile_++;
    files_[id] = File{};
    names_[name] = id;
  }
  open_[f] = Handle{id, ""};
  return f;
}

bool FaultyDisk::write(std::FILE* f, std::string_view data) {
  Outcome o = next("write");
  Handle& h = open_.at(f);
  if (o == Outcome::Cut) return false;
  // A failing write (a full disk) gets half the text out first.
  std::string_view part = o == Outcome::Fail ? data.substr(0, data.size() / 2) : data;
  bool ok = real_.write(f, part);
  h.buffered.append(part);
  return ok && o == Outcome::Run;
}

bool FaultyDisk::flush(std::FILE* f) {
  Outcome o = next("flush");
  Handle& h = open_.at(f);
  // The buffer is kept, so a later flush() or close() still carries it to the cached text.
  if (o == Outcome::Fail) return false;
  if (o == Outcome::Cut) {
    // Torn: the power went while the buffer was on its way out.
    files_[h.file].cached.append(h.buffered, 0, h.buffered.size() / 2);
    h.buffered.clear();
    return false;
  }
  bool ok = real_.flush(f);
  files_[h.file].cached.append(h.buffered);
  h.buffered.clear();
  return ok;
}

bool FaultyDisk::sync(std::FILE* f) {
  Outcome o = next("sync");
  Handle& h = open_.at(f);
  if (o != Outcome::Run) return false;
  bool ok = real_.sync(f);
  File& file = files_[h.file];
  // Takes the cached text only: bytes not yet flushed stay in the handle's buffer and are not made
  // durable.
  file.durable = file.cached;
  return ok;
}

bool FaultyDisk::close(std::FILE* f) {
  Outcome o = next("close");
  auto it = open_.find(f);
  // Copied out, because erasing the entry would destroy the buffer still needed below.
  Handle h = it->second;
  open_.erase(it);
  bool ok = real_.close(f);  // the handle goes whatever happens, or it would leak
  if (o == Outcome::Cut) return false;
  files_[h.file].cached.append(h.buffered);
  return ok && o == Outcome::Run;
}

bool FaultyDisk::rename(const std::string& from, const std::string& to) {
  if (next("rename") != Outcome::Run) return false;
  std::string a = nameIn(from), b = nameIn(to);
  if (a.empty() || b.empty() || !names_.count(a) || !real_.rename(from, to)) return false;
  // A file that stood under the new name keeps its entry in files_, and durableNames_ may still
  // point to it.
  names_[b] = names_[a];
  names_.erase(a);
  return true;
}

bool FaultyDisk::syncFolder(const std::string& folder) {
  if (next("syncFolder") != Outcome::Run) return false;
  bool ok = real_.syncFolder(folder);
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  if (f == folder_) durableNames_ = names_;
  return ok;
}

bool FaultyDisk::remove(const std::string& path) {
  if (next("remove") != Outcome::Run || failRemovals_) return false;
  std::string name = nameIn(path);
  if (name.empty() || !real_.remove(path)) return false;
  names_.erase(name);
  return true;
}

void FaultyDisk::restore(PowerLoss loss) {
  bool dropData = loss != PowerLoss::UnsyncedEntries;
  bool dropNames = loss != PowerLoss::UnsyncedData;
  // Closing can push buffered bytes into the real files, so it has to come before they are deleted
  // and rewritten.
  for (auto& [f, h] : open_) std::fclose(f);
  open_.clear();
  for (const auto& entry : fs::directory_iterator(folder_))
    if (entry.is_regular_file()) fs::remove(entry.path());
  // After a save that renamed a new file over an old one without syncFolder(), the durable names
  // lead to the old file's id and the current names to the new one's.
  for (const auto& [name, id] : dropNames ? durableNames_ : names_) {
    const File& file = files_.at(id);
    std::ofstream(folder_ + "/" + name, std::ios::binary) << (dropData ? file.durable : file.cached);
  }
}

}  // namespace harness
