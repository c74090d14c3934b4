/*
 * Reads command-line options and runs one of four jobs: a full resource build, one of two contact
 * sheets, or a check of a single source file. The option present picks the job, tested in the
 * order picture contact sheet, contact sheet, source check, build. A build takes fonts, data,
 * graphics, letters, effects, voices and music in that order, and its generating stages share one
 * cache. Exceptions from any job end in main as exit status 1, while wrong usage returns 2.
 */
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "contact_sheet.h"
#include "font_table.h"
#include "gfx_builder.h"
#include "letter_sheets.h"
#include "sound_builder.h"
#include "util.h"

using namespace assetgen;

namespace {

int usage() {
  std::cerr << "usage: assetgen --art DIR --res DIR --out DIR [--cache DIR]\n"
               "       assetgen --contact-sheet FILE.png --out RESOURCE_DIR\n"
               "       assetgen --picture-contact FILE.png --config SceneAnimalsConfig --out RESOURCE_DIR [--only a,b]\n"
               "       assetgen --check-source FILE.json --art DIR [--res DIR]\n";
  return 2;
}

// Starts counting when it is constructed, so the times printed by build are totals since its
// start, not the length of one stage. The steady clock keeps a change of the system time out of
// them.
class Clock {
 public:
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void progress(const std::string& group, const std::string& what, const Clock& c) {
  std::printf("assetgen: %-8s %s (%.1f s)\n", (group + ":").c_str(), what.c_str(), c.seconds());
  // Without the flush, a piped stdout would hold the lines back and a long stage would look
  // silent.
  std::fflush(stdout);
}

// The first number is the sum: 3 made and 7 unchanged with the verb "drawn" gives "10 (3 drawn, 7
// unchanged)".
std::string counts(int made, int unchanged, const char* verb) {
  return std::to_string(made + unchanged) + " (" + std::to_string(made) + " " + verb + ", " + std::to_string(unchanged) +
         " unchanged)";
}

GfxContext graphicsContext(const fs::path& art, const fs::path& out, const fs::path& res) {
  GfxContext ctx;
  ctx.art = art;
  ctx.out = out;
  ctx.res = res;
  ctx.fonts = loadFontTable(art / "fonts.tsv");
  std::vector<std::string> recipeFiles;
  for (const auto& f : listSources(art / "recipes")) recipeFiles.push_back(f.string());
  ctx.recipes = loadRecipes(recipeFiles);
  // The text of fonts.tsv goes into the fingerprint, so an edit to the font table changes it even
  // when the recipes stay the same; those carry their own fingerprint from loadRecipes.
  ctx.toolFingerprint = hex64(fnv1a(generatorFingerprint() + readText(art / "fonts.tsv")));
  return ctx;
}

// Mirrors res into out under the same relative paths and returns how many files it copied. A
// missing res, or the empty path passed when --res is not given, yields 0. Files are added or
// overwritten, never removed from out.
int copyData(const fs::path& res, const fs::path& out) {
  int copied = 0;
  if (!fs::exists(res)) return 0;
  for (const auto& e : fs::recursive_directory_iterator(res)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), res);
    if (rel.filename() == "README.md") continue;
    fs::path dest = out / rel;
    fs::create_directories(dest.parent_path());
    // The size test catches a source replaced by a file with an older date, which the time test
    // alone would take for unchanged.
    if (!fs::exists(dest) || fs::last_write_time(dest) < e.last_write_time() || fs::file_size(dest) != e.file_size()) {
      fs::copy_file(e.path(), dest, fs::copy_options::overwrite_existing);
      ++copied;
    }
  }
  return copied;
}

int build(const fs::path& art, const fs::path& res, const fs::path& out, fs::path cacheDir) {
  // The default lies beside the output, not in it: --out build/res gives build/res-cache.
  if (cacheDir.empty()) cacheDir = out.parent_path() / (out.filename().string() + "-cache");
  fs::create_directories(out);
  Cache cache(cacheDir);
  const fs::path scratch = cacheDir / "scratch";
  fs::create_directories(scratch);

  Clock c;
  auto fonts = loadFontTable(art / "fonts.tsv");
  copyFonts(fonts, out);
  progress("fonts", std::to_string(fonts.size()) + " names", c);

  int copied = copyData(res, out);
  progress("data", std::to_string(copied) + " files copied", c);

  auto ctx = graphicsContext(art, out, res);
  auto g = buildGraphics(ctx, cache);
  progress("gfx", counts(g.drawn, g.unchanged, "drawn"), c);

  // Letters need both the drawn glyphs and the letter table; with either one absent the stage is
  // skipped.
  if (fs::exists(art / "letters" / "glyphs.json") && fs::exists(res / "data" / "letters.json")) {
    auto l = buildLetterSheets(ctx, cache, art / "letters" / "glyphs.json", res / "data" / "letters.json");
    progress("letters", counts(l.drawn, l.unchanged, "drawn"), c);
  }

  if (fs::exists(art / "audio" / "effects.tsv")) {
    auto e = buildEffects(art / "audio" / "effects.tsv", out, cache, scratch);
    progress("effects", counts(e.made, e.unchanged, "made"), c);
  }
  if (fs::exists(art / "audio" / "voices.tsv")) {
    auto v = buildVoices(art / "audio" / "voices.tsv", out, cache, scratch);
    progress("voices", counts(v.made, v.unchanged, "spoken"), c);
  }
  // Every .score file is built as a theme of its own, and the sums let one progress line cover
  // them all.
  int made = 0, unchanged = 0;
  for (const auto& e : fs::directory_iterator(art / "audio"))
    if (e.path().extension() == ".score") {
      auto t = buildTheme(e.path(), out, cache, scratch);
      made += t.made, unchanged += t.unchanged;
    }
  progress("music", counts(made, unchanged, "made"), c);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Options come strictly as "--name value" pairs. A stray word or a last option without a value
  // leads to usage, and a repeated option keeps its last value.
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0 || i + 1 >= argc) return usage();
    args[a] = argv[++i];
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  try {
    if (args.count("--picture-contact")) {
      if (!args.count("--out") || !args.count("--config")) return usage();
      fs::path res = args["--out"];
      // These contact sheet modes take no --art, so there is no font table to load. One entry is
      // made by hand, with the font from the resource directory or, failing that, from the system
      // path below.
      std::vector<FontEntry> fonts{{"SegoeUI-Bold", "OpenSans-Bold.ttf", res / "fonts" / "OpenSans-Bold.ttf", ""}};
      if (!fs::exists(fonts[0].systemFile)) fonts[0].systemFile = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
      writePictureContactSheet(res, args["--config"], args["--picture-contact"], fonts,
                               args.count("--only") ? args["--only"] : std::string());
      std::printf("assetgen: picture contact sheet written to %s\n", args["--picture-contact"].c_str());
      return 0;
    }
    if (args.count("--contact-sheet")) {
      if (!args.count("--out")) return usage();
      fs::path res = args["--out"];
      std::vector<FontEntry> fonts{{"SegoeUI-Bold", "OpenSans-Bold.ttf", res / "fonts" / "OpenSans-Bold.ttf", ""}};
      if (!fs::exists(fonts[0].systemFile)) fonts[0].systemFile = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
      writeContactSheet(res, args["--contact-sheet"], fonts);
      std::printf("assetgen: contact sheet written to %s\n", args["--contact-sheet"].c_str());
      return 0;
    }
    if (args.count("--check-source")) {
      if (!args.count("--art")) return usage();
      fs::path art = args["--art"];
      // This mode takes no --out, so the temporary directory fills that field. Without --res, the
      // res directory beside the art is used: --art tools/art gives tools/res.
      auto ctx = graphicsContext(art, fs::temp_directory_path(), args.count("--res") ? fs::path(args["--res"]) : art.parent_path() / "res");
      checkSourceFile(ctx, args["--check-source"]);
      std::printf("assetgen: %s is well formed\n", args["--check-source"].c_str());
      return 0;
    }
    if (!args.count("--art") || !args.count("--out")) return usage();
    // An absent --res or --cache is passed on as an empty path, which copyData and build each know
    // how to read.
    return build(args["--art"], args.count("--res") ? fs::path(args["--res"]) : fs::path(), args["--out"],
                 args.count("--cache") ? fs::path(args["--cache"]) : fs::path());
  } catch (const SourceError& e) {
    std::cerr << "assetgen: error: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "assetgen: failed: " << e.what() << "\n";
    return 1;
  }
}
