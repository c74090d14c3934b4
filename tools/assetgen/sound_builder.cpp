#include "sound_builder.h"

#include <atomic>
#include <map>
#include <set>
#include <sstream>

#include "synth.h"

namespace assetgen {

namespace {

struct Row {
  int line;
  std::string text;  // the whole row: its hash decides whether the file is made again
  std::vector<std::string> cols;
};

std::vector<Row> readTable(const fs::path& table, std::size_t minCols, std::size_t maxCols) {
  std::vector<Row> rows;
  std::istringstream in(readText(table));
  std::string line;
  int n = 0;
  std::set<std::string> paths;
  while (std::getline(in, line)) {
    ++n;
    if (trim(line).empty() || line[0] == '#') continue;
    auto cols = splitTabs(line);
    std::string where = table.filename().string() + ":" + std::to_string(n);
    if (cols.size() < minCols || cols.size() > maxCols)
      throw SourceError(where + ": expected " + std::to_string(minCols) + " to " + std::to_string(maxCols) +
                        " tab-separated columns, found " + std::to_string(cols.size()));
    if (cols[0].rfind("audio/", 0) != 0 || fs::path(cols[0]).extension() != ".mp3")
      throw SourceError(where + ": a sound is an .mp3 under audio/");
    if (!paths.insert(cols[0]).second) throw SourceError(where + ": " + cols[0] + " is listed twice");
    rows.push_back({n, line, cols});
  }
  return rows;
}

void requireTool(const std::string& name) {
  if (!programExists(name)) throw std::runtime_error(name + " is not installed (scripts/setup installs it)");
}

void encode(const fs::path& wav, const fs::path& mp3, const std::string& bitrate) {
  fs::create_directories(mp3.parent_path());
  fs::path partial = mp3;
  partial += ".part";
  if (runProgram({"lame", "--quiet", "--noreplaygain", "-b", bitrate, "-m", "m", wav.string(), partial.string()}) != 0)
    throw std::runtime_error("lame failed on " + wav.string());
  fs::rename(partial, mp3);
  fs::remove(wav);
}

std::map<std::string, double> options(const std::string& text, const std::string& where) {
  std::map<std::string, double> o{{"gain", 0.9}, {"reverb", 0.0}};
  std::istringstream in(text);
  std::string kv;
  while (in >> kv) {
    std::size_t eq = kv.find('=');
    if (eq == std::string::npos || !o.count(kv.substr(0, eq))) throw SourceError(where + ": unknown option \"" + kv + "\"");
    try {
      o[kv.substr(0, eq)] = std::stod(kv.substr(eq + 1));
    } catch (...) {
      throw SourceError(where + ": bad value in \"" + kv + "\"");
    }
  }
  return o;
}

}  // namespace

SoundSummary buildEffects(const fs::path& table, const fs::path& out, const Cache& cache, const fs::path& scratch) {
  auto rows = readTable(table, 3, 4);
  requireTool("lame");
  // Parse everything first, so a bad row stops the build before any work.
  std::vector<std::vector<Note>> notes;
  for (const auto& r : rows) {
    std::string where = table.filename().string() + ":" + std::to_string(r.line);
    try {
      notes.push_back(parseNotes(r.cols[2], r.cols[1]));
      options(r.cols.size() > 3 ? r.cols[3] : "", where);
    } catch (const SourceError& e) {
      throw SourceError(where + ": " + e.what());
    }
  }
  std::atomic<int> made{0}, unchanged{0};
  std::vector<std::function<void()>> tasks;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    tasks.push_back([&, i] {
      const Row& r = rows[i];
      std::string hash = hex64(fnv1a(r.text + generatorFingerprint()));
      fs::path target = out / r.cols[0];
      if (cache.fresh(r.cols[0], hash, {target})) {
        ++unchanged;
        return;
      }
      auto opt = options(r.cols.size() > 3 ? r.cols[3] : "", "");
      std::vector<float> buf;
      for (const auto& n : notes[i]) renderNote(buf, n, false);
      addReverb(buf, opt["reverb"], false);
      fadeEdges(buf, 0.002, 0.02);
      normalise(buf, opt["gain"]);
      fs::path wav = scratch / (hash + ".wav");
      writeWav(wav, buf);
      encode(wav, target, "96");
      cache.store(r.cols[0], hash);
      ++made;
    });
  }
  runParallel(std::move(tasks));
  return {made.load(), unchanged.load()};
}

SoundSummary buildVoices(const fs::path& table, const fs::path& out, const Cache& cache, const fs::path& scratch) {
  auto rows = readTable(table, 5, 5);
  requireTool("espeak-ng");
  requireTool("lame");
  for (const auto& r : rows) {
    std::string where = table.filename().string() + ":" + std::to_string(r.line);
    if (r.cols[1].empty()) throw SourceError(where + ": the spoken text is empty");
    for (int c : {3, 4})
      if (r.cols[c].find_first_not_of("0123456789") != std::string::npos || r.cols[c].empty())
        throw SourceError(where + ": speed and pitch are whole numbers");
  }
  std::atomic<int> made{0}, unchanged{0};
  std::vector<std::function<void()>> tasks;
  for (const auto& r : rows) {
    tasks.push_back([&, r] {
      std::string hash = hex64(fnv1a(r.text + "espeak-ng/lame-64k"));
      fs::path target = out / r.cols[0];
      if (cache.fresh(r.cols[0], hash, {target})) {
        ++unchanged;
        return;
      }
      fs::create_directories(scratch);
      fs::path wav = scratch / (hash + ".wav");
      // Amplitude 160 of 200: clear over the theme without clipping.
      if (runProgram({"espeak-ng", "-v", r.cols[2], "-s", r.cols[3], "-p", r.cols[4], "-a", "160", "-w", wav.string(),
                      r.cols[1]}) != 0)
        throw std::runtime_error("espeak-ng failed on \"" + r.cols[1] + "\" (voice " + r.cols[2] + ")");
      encode(wav, target, "64");
      cache.store(r.cols[0], hash);
      ++made;
    });
  }
  runParallel(std::move(tasks));
  return {made.load(), unchanged.load()};
}

SoundSummary buildTheme(const fs::path& score, const fs::path& out, const Cache& cache, const fs::path& scratch) {
  std::string text = readText(score);
  std::istringstream lines(text);
  std::string line, file;
  while (std::getline(lines, line))
    if (line.rfind("file ", 0) == 0) file = trim(line.substr(5));
  if (file.rfind("audio/", 0) != 0 || fs::path(file).extension() != ".mp3")
    throw SourceError(score.filename().string() + ": the score names its \"file\", an .mp3 under audio/");
  fs::path target = out / file;
  std::string hash = hex64(fnv1a(text + generatorFingerprint()));
  std::string key = "theme/" + target.filename().string();
  if (cache.fresh(key, hash, {target})) return {0, 1};
  requireTool("lame");
  auto buf = renderScore(text, score.filename().string());
  normalise(buf, 0.7);
  fs::path wav = scratch / (hash + ".wav");
  writeWav(wav, buf);
  encode(wav, target, "128");
  cache.store(key, hash);
  return {1, 0};
}

}  // namespace assetgen
