/*
 * Makes the .mp3 clips for effects, spoken lines and the theme. Each build function hashes its
 * source text with what else shapes the sound and skips a clip the cache reports as fresh. Other
 * clips are rendered or spoken into a mono buffer, go through encodeLevelled, and are stored in
 * the cache only after that has succeeded. The two table builders check all rows before making
 * anything and hand their work to runParallel. Speech takes two rounds, since finishing a line
 * reads the WAV file its speaker wrote.
 */
#include "sound_builder.h"

#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "levels.h"
#include "soundfont.h"
#include "synth.h"

namespace assetgen {

namespace {

struct Row {
  // Counted from 1 with blank and comment lines included, so messages point at the line an editor
  // shows.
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
    // Two rows with one path would write the same file and cache entry, possibly from two tasks at
    // once.
    if (!paths.insert(cols[0]).second) throw SourceError(where + ": " + cols[0] + " is listed twice");
    rows.push_back({n, line, cols});
  }
  return rows;
}

// "trumpet=gm:56 sweep=synth": what played each instrument of a clip.
std::string madeWithAll(const std::set<std::string>& instruments) {
  std::string out;
  for (const auto& i : instruments) out += (out.empty() ? "" : " ") + madeWith(i);
  return out;
}

void requireTool(const std::string& name) {
  if (!programExists(name)) throw std::runtime_error(name + " is not installed (scripts/setup installs it)");
}

// Levels a clip, encodes it and measures what the encoder made of it: the encoder takes some loudness
// away and lets peaks overshoot, so a clip off its target or over the ceiling is levelled again from
// what was heard and encoded once more.
void encodeLevelled(std::vector<float>& buf, int rate, double targetLufs, bool loop, const fs::path& wav,
                    const fs::path& mp3, const std::string& bitrate) {
  // The encoder writes to a ".part" file beside the target, and only the rename at the end
  // replaces the target, so a failed run leaves an earlier clip in place.
  fs::create_directories(mp3.parent_path());
  fs::path partial = mp3, heard = wav;
  partial += ".part";
  heard += ".heard.wav";
  double aim = targetLufs, ceiling = levels::kLimitDb;
  if (!loop) trimSilence(buf, rate);
  level(buf, rate, aim, loop, ceiling);
  for (int pass = 0;; ++pass) {
    writeWav(wav, buf, rate);
    if (runProgram({"lame", "--quiet", "--noreplaygain", "-b", bitrate, "-m", "m", wav.string(), partial.string()}) !=
        0)
      throw std::runtime_error("lame failed on " + wav.string());
    if (runProgram({"lame", "--quiet", "--decode", partial.string(), heard.string()}) != 0)
      throw std::runtime_error("lame could not decode " + partial.string());
    int heardRate = 0;
    const auto decoded = readWav(heard, heardRate);
    const auto m = levels::measure(decoded.data(), decoded.size(), heardRate);
    const double miss = targetLufs - m.lufs, over = m.truePeakDb - (levels::kPeakCeilingDb - 0.3);
    // At most four encodes are made, passes 0 to 3; the fourth is kept whatever it measures.
    if ((std::fabs(miss) < 0.15 && over <= 0) || pass == 3) break;
    // The correction goes into the aim while targetLufs stays the yardstick: with a target of -16,
    // a clip heard at -16.4 moves the aim up by 0.4.
    aim += miss;
    if (over > 0) ceiling -= over;
    // The buffer still holds the last pass's levelled samples; level measures them afresh, so its
    // gain is relative to those and not to the raw clip.
    level(buf, rate, aim, loop, ceiling);
  }
  fs::rename(partial, mp3);
  fs::remove(wav);
  fs::remove(heard);
}

// The map starts with each allowed option at its default, and a name not in it is refused, so a
// new option needs an entry here. Empty text gives a reverb of 0.
std::map<std::string, double> options(const std::string& text, const std::string& where) {
  std::map<std::string, double> o{{"reverb", 0.0}};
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
  bool soundfontUsed = false;
  // Parse everything first, so a bad row stops the build before any work.
  std::vector<std::vector<Note>> notes;
  for (const auto& r : rows) {
    std::string where = table.filename().string() + ":" + std::to_string(r.line);
    try {
      notes.push_back(parseNotes(r.cols[2], r.cols[1]));
      for (const auto& n : notes.back()) soundfontUsed = soundfontUsed || fromSoundfont(n.instrument);
      // Called only for its exception; the task parses the options again when it needs the values.
      options(r.cols.size() > 3 ? r.cols[3] : "", where);
    } catch (const SourceError& e) {
      throw SourceError(where + ": " + e.what());
    }
  }
  if (soundfontUsed) soundfont::require();
  std::atomic<int> made{0}, unchanged{0};
  std::vector<std::function<void()>> tasks;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // `i` is copied because the loop moves on before the task runs. The rest is captured by
    // reference, so runParallel must not return while a task is still running.
    tasks.push_back([&, i] {
      const Row& r = rows[i];
      // Editing a row remakes that clip alone, while a changed fingerprint or soundfont identity
      // remakes them all.
      std::string hash = hex64(fnv1a(r.text + generatorFingerprint() + soundfont::identity()));
      fs::path target = out / r.cols[0];
      if (cache.fresh(r.cols[0], hash, {target})) {
        ++unchanged;
        return;
      }
      auto opt = options(r.cols.size() > 3 ? r.cols[3] : "", "");
      std::vector<float> buf;
      {
        soundfont::Session session;  // the row's notes in order on one synth
        for (const auto& n : notes[i]) renderNote(buf, n, false);
      }
      // Reverb comes before the fades because it can lengthen the buffer, and the fade-out has to
      // fall on the final end.
      addReverb(buf, opt["reverb"], false);
      fadeEdges(buf, 0.002, 0.02);
      // The hash covers the row's text with its unique path, which keeps the scratch files of
      // parallel tasks apart.
      encodeLevelled(buf, kSampleRate, levels::targetLufs(levels::groupOf(r.cols[0], false)), false,
                     scratch / (hash + ".wav"), target, "96");
      std::set<std::string> used;
      for (const auto& n : notes[i]) used.insert(n.instrument);
      cache.store(r.cols[0], hash, madeWithAll(used));
      ++made;
    });
  }
  runParallel(std::move(tasks));
  return {made.load(), unchanged.load()};
}

namespace {

// The Festival voice every line is spoken in; espeak-ng only speaks rows naming one of its voices
// (the animals' calls, written in its phonemes and pitched far outside a speaking voice).
const std::string kFestivalVoice = "slt";
// Goes into the hash of each Festival line, so changing this text has them all spoken again.
const std::string kFestivalMethod = "festival voice_cmu_us_slt_arctic_hts";

// Quotes and backslashes are escaped, as either would otherwise end or alter the Scheme string.
std::string schemeString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One festival process speaks a batch of lines: starting it costs far more than a line does.
void speakWithFestival(const std::vector<std::pair<const Row*, fs::path>>& batch, const fs::path& script) {
  std::ostringstream scm;
  // `ll_params` keeps the voice's own settings. Each line builds its parameters from that copy, so
  // the speed and pitch of one line do not carry over to the next.
  scm << "(voice_cmu_us_slt_arctic_hts)\n(define ll_params hts_engine_params)\n";
  for (const auto& [r, wav] : batch) {
    // Speed in words a minute, 160 being the voice's own; pitch 50 is its own, ten steps a half-tone.
    const double rate = std::stod(r->cols[3]) / 160.0, halfTones = (std::stod(r->cols[4]) - 50) / 10.0;
    scm << "(set! hts_engine_params (append ll_params (list (list \"-r\" " << rate << ") (list \"-fm\" " << halfTones
        << "))))\n(utt.save.wave (utt.synth (Utterance Text " << schemeString(r->cols[1]) << ")) "
        << schemeString(wav.string()) << " 'riff)\n";
  }
  writeText(script, scm.str());
  // A line it could not speak must not be taken from an earlier run's leftovers.
  for (const auto& [r, wav] : batch) fs::remove(wav);
  if (runProgram({"festival", "--batch", script.string()}) != 0)
    throw std::runtime_error("festival failed on " + script.string());
  // A zero exit status is not taken as proof: each line must have left its file. This works
  // because old files were removed first.
  for (const auto& [r, wav] : batch)
    if (!fs::exists(wav)) throw std::runtime_error("festival did not speak \"" + r->cols[1] + "\"");
}

}  // namespace

SoundSummary buildVoices(const fs::path& table, const fs::path& out, const Cache& cache, const fs::path& scratch) {
  auto rows = readTable(table, 5, 5);
  requireTool("lame");
  bool festival = false, espeak = false;
  for (const auto& r : rows) {
    std::string where = table.filename().string() + ":" + std::to_string(r.line);
    if (r.cols[1].empty()) throw SourceError(where + ": the spoken text is empty");
    // Digits alone, without sign or point, so the columns can go to std::stod and to the espeak-ng
    // command line as they stand.
    for (int c : {3, 4})
      if (r.cols[c].find_first_not_of("0123456789") != std::string::npos || r.cols[c].empty())
        throw SourceError(where + ": speed and pitch are whole numbers");
    // Catches "0" as well as "000"; a speed of zero would give Festival a rate of 0.
    if (r.cols[3].find_first_not_of('0') == std::string::npos) throw SourceError(where + ": the speed is above 0");
    (r.cols[2] == kFestivalVoice ? festival : espeak) = true;
  }
  if (festival) {
    requireTool("festival");
    if (!fs::exists("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"))
      throw std::runtime_error("the Festival voice cmu_us_slt_arctic_hts is not installed (scripts/setup installs it)");
  }
  if (espeak) requireTool("espeak-ng");
  fs::create_directories(scratch);
  // The levels are part of what a line is made of: changing them speaks every line again.
  auto recipe = [](const Row& r) {
    // The level constants follow the code, but the closing words are fixed text: a new bitrate or
    // a change in encodeLevelled reaches the hash only if this text changes too.
    return "r128 " + std::to_string(levels::targetLufs(levels::groupOf(r.cols[0], true))) + " " +
           std::to_string(levels::kMarginSeconds) + " " + std::to_string(levels::kLimitDb) + "/lame-64k, heard again";
  };
  // `row` points into `rows`, which must therefore stay unchanged until the last task is done.
  struct Job {
    const Row* row;
    std::string hash;
    fs::path wav;
  };
  std::vector<Job> jobs;
  int unchanged = 0;
  for (const auto& r : rows) {
    const bool fest = r.cols[2] == kFestivalVoice;
    std::string hash = hex64(fnv1a(r.text + (fest ? kFestivalMethod : "espeak-ng") + recipe(r)));
    if (cache.fresh(r.cols[0], hash, {out / r.cols[0]})) {
      ++unchanged;
      continue;
    }
    jobs.push_back({&r, hash, scratch / (hash + ".wav")});
  }
  // Speak: festival's lines in a few batches, espeak-ng's one by one.
  std::vector<std::vector<std::pair<const Row*, fs::path>>> batches(std::max(1u, std::thread::hardware_concurrency()));
  // Lines are dealt out in turn: with 8 batches the ninth line joins the first.
  // hardware_concurrency may return 0, and the minimum of one batch keeps the modulo valid.
  std::size_t next = 0;
  std::vector<std::function<void()>> speak;
  for (const auto& j : jobs) {
    if (j.row->cols[2] == kFestivalVoice) {
      batches[next++ % batches.size()].push_back({j.row, j.wav});
      continue;
    }
    speak.push_back([&j] {
      const auto& c = j.row->cols;
      if (runProgram({"espeak-ng", "-v", c[2], "-s", c[3], "-p", c[4], "-w", j.wav.string(), c[1]}) != 0)
        throw std::runtime_error("espeak-ng failed on \"" + c[1] + "\" (voice " + c[2] + ")");
    });
  }
  // Each batch has a numbered script of its own, because the festival processes may run side by
  // side.
  for (std::size_t b = 0; b < batches.size(); ++b)
    if (!batches[b].empty())
      speak.push_back([&, b] { speakWithFestival(batches[b], scratch / ("voices-" + std::to_string(b) + ".scm")); });
  // All speaking has to end here, before the second round reads the WAV files.
  runParallel(std::move(speak));
  std::vector<std::function<void()>> finish;
  for (const auto& j : jobs)
    finish.push_back([&] {
      int rate = 0;
      // The speaker decides the sample rate, so the rate read from the file is passed on instead
      // of kSampleRate. encodeLevelled then overwrites this same WAV file and finally removes it.
      auto buf = readWav(j.wav, rate);
      try {
        encodeLevelled(buf, rate, levels::targetLufs(levels::groupOf(j.row->cols[0], true)), false, j.wav,
                       out / j.row->cols[0], "64");
      } catch (const std::runtime_error& e) {
        // Errors such as "the clip is silent" do not say which clip, so the path is put in front.
        throw std::runtime_error(j.row->cols[0] + ": " + e.what());
      }
      cache.store(j.row->cols[0], j.hash, j.row->cols[2] == kFestivalVoice ? kFestivalMethod : "espeak-ng " + j.row->cols[2]);
    });
  runParallel(std::move(finish));
  return {static_cast<int>(jobs.size()), unchanged};
}

SoundSummary buildTheme(const fs::path& score, const fs::path& out, const Cache& cache, const fs::path& scratch) {
  std::string text = readText(score);
  std::istringstream lines(text);
  std::string line, file;
  // The untrimmed line is tested, so "file" must stand in the first column; if there are several,
  // the last one counts.
  while (std::getline(lines, line))
    if (line.rfind("file ", 0) == 0) file = trim(line.substr(5));
  if (file.rfind("audio/", 0) != 0 || fs::path(file).extension() != ".mp3")
    throw SourceError(score.filename().string() + ": the score names its \"file\", an .mp3 under audio/");
  fs::path target = out / file;
  std::string hash = hex64(fnv1a(text + generatorFingerprint() + soundfont::identity()));
  std::string key = "theme/" + target.filename().string();
  // Tested before the tools are required, so an unchanged theme needs neither lame nor the
  // soundfont.
  if (cache.fresh(key, hash, {target})) return {0, 1};
  requireTool("lame");
  soundfont::require();
  std::set<std::string> used;
  auto buf = renderScore(text, score.filename().string(), &used);
  // Passing true for the loop skips the silence trimming, which would change the loop's length,
  // and lets the limiter run across the seam.
  encodeLevelled(buf, kSampleRate, levels::kThemeLufs, true, scratch / (hash + ".wav"), target, "128");
  cache.store(key, hash, madeWithAll(used));
  return {1, 0};
}

}  // namespace assetgen
