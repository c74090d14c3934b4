/*
 * Builds the table that turns sound keys into packaged file paths. Single clips come from the
 * embedded JSON and from generated names; families, indexed by variant, and picture tables are
 * generated from the name lists here. The result is built once, on the first call of soundPaths,
 * and the lookups then answer with a copy of the path or with nothing. No lookup checks that the
 * file exists.
 */
#include "shell/sound/sound_catalogue.h"

#include <cctype>
#include <utility>

#include "platform/json.h"

namespace shell {
inline namespace sound {

namespace {
// The clips by key, from "data/soundClips.json", built in: the sound groups ask for them by key.
constexpr const char* kSoundClips =
#include "shell/sound_clips.inc"
    ;

// The colours' file stems, in the games' order; a colour's key is its stem in lower case.
const char* const kColourStems[] = {"Yellow", "Blue", "Red", "Orange", "Green", "Purple", "Brown", "Black", "White"};

// Takes its argument by value, so the stem it is given stays as it was.
std::string lowerCase(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

// Derived from the stems so that keys and file names cannot drift apart: "Yellow" gives the key
// "yellow".
const std::vector<std::string> kColourKeys = [] {
  std::vector<std::string> out;
  for (const char* stem : kColourStems) out.push_back(lowerCase(stem));
  return out;
}();

const std::vector<std::string> kLetterKeys = [] {
  std::vector<std::string> out;
  // Adds a one-character string per letter; the loop relies on 'a' to 'z' being contiguous, as
  // they are in ASCII.
  for (char c = 'a'; c <= 'z'; ++c) out.emplace_back(1, c);
  return out;
}();

namespace {


// Tracing item, then the file stem of its two lines ("HorizLines" gives HorizLines1.mp3 and HorizLines2.mp3).
const char* const kTracingFiles[][2] = {
    {"horizontal", "HorizLines"},  {"vertical", "VertLines"},
    {"diagonal", "Diagonal"},      {"anchor", "Anchor"},
    {"rightAngles", "Angles"},     {"rightAnglesDiagonal", "DiagonalAngles"},
    {"zigZag", "ZigZag"},          {"curve", "Curve"},
    {"waves", "Waves"},            {"star", "Star"},
    {"square", "Square"},          {"rectangle", "Rectangle"},
    {"triangle", "Triangle"},      {"circle", "Circle"},
    {"ellipse", "Ellipse"},
};

// In this and the next four lists a name is both the table key and part of a file name, so
// changing one means changing the packaged file too.
const std::vector<std::string> kSportsPictures{"baseball", "icehockey",  "cricket",  "beachvolleyball",
                                               "football", "tennis",     "swimming", "gymnastics",
                                               "pingpong", "basketball", "soccer",   "iceskating",
                                               "skiing",   "badminton",  "surfing"};
const std::vector<std::string> kVehiclePictures{"helicopter", "schoolbus",  "boat",          "submarine", "rocket",
                                                "bike",       "airplane",   "minivan",       "motorcycle", "car",
                                                "hotairballoon", "scooter", "ship",          "tractor",   "truck"};
const std::vector<std::string> kAnimalPictures{"rhino", "monkey",   "leopard",   "hippo", "tiger",
                                               "giraffe", "jaguar", "elephant",  "orangutan", "zebra",
                                               "bear",  "lion",     "crocodile", "chimp", "cheetah"};
const std::vector<std::string> kMusicPictures{"trumpet", "bagpipes",   "bongo",     "sitar",  "banjo",
                                              "piano",   "keyboard",   "drums",     "guitar", "frenchhorn",
                                              "xylophone", "violin",   "cello",     "flute",  "tabla"};
const std::vector<std::string> kShapes2Pictures{
    "fish",     "panda",  "balloon",  "house",    "train",    "robot",     "sun",     "bike",
    "flower",   "bread",  "house_old", "bus",     "mountain", "pumpkin",   "crown_old", "kite",
    "earrings", "crown",  "icecream", "snowman",  "car",      "rocket",    "caterpillar", "cake"};
// Every shape a shapes2 picture can ask for, once and several times.
const std::vector<std::string> kShapes2Categories{"oval",     "ovals",     "rectangle", "rectangles", "circle",
                                                  "circles",  "square",    "squares",   "triangle",   "triangles",
                                                  "diamond",  "diamonds",  "shape",     "shapes"};
const std::vector<std::string> kShapeIntros{"Oval", "Rectangle", "Circle", "Square", "Triangle", "Diamond"};

// file("colors", "Yellow2") gives "audio/colors/Yellow2.mp3"; the case of the stem is kept.
std::string file(const std::string& folder, const std::string& stem) { return "audio/" + folder + "/" + stem + ".mp3"; }

std::map<std::string, std::string> pictureTable(const std::string& folder, const std::vector<std::string>& names,
                                                bool ownSounds, bool invitations) {
  std::map<std::string, std::string> t;
  for (const auto& n : names) {
    t[n] = file(folder, n);
    // The second clip of a picture takes a "P" suffix in key and file alike: "car" in folder
    // "vehicles" adds "carP" as "audio/vehicles/carP.mp3".
    if (ownSounds) t[n + "P"] = file(folder, n + "P");
  }
  for (const char* k : {"prompt1", "prompt2"}) t[k] = file(folder, k);
  if (invitations)
    for (const char* k : {"play1", "play2"}) t[k] = file(folder, k);
  return t;
}

SoundCatalogue build() {
  SoundCatalogue c;
  const pf::Json clips = pf::Json::parse(kSoundClips);
  c.theme = clips.at("theme").get<std::string>();
  for (const auto& [key, path] : clips.at("clips").items()) c.singles[key] = path.get<std::string>();
  // Assignment by key replaces an entry of the same name from the JSON, here and for the tracing
  // lines below.
  for (int i = 1; i <= 9; ++i) c.singles["praise" + std::to_string(i)] = "audio/common/Praise" + std::to_string(i) + ".mp3";
  for (const auto& [item, stem] : kTracingFiles)
    for (int v = 1; v <= 2; ++v) c.singles[item + std::to_string(v)] = file("tracing", stem + std::to_string(v));

  // The families come after the single clips, so that they win over a single clip of the same key.
  for (const char* stem : kColourStems)
    for (int v = 1; v <= 4; ++v) c.families[lowerCase(stem)].push_back(file("colors", stem + std::to_string(v)));
  // File names spell the number while the key is its digit: n = 3, v = 2 puts
  // "audio/numbers/Three2.mp3" second in family "3". Variants must be appended in rising order,
  // since the position is the variant number less one.
  const char* numberNames[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
  for (int n = 1; n <= 9; ++n)
    for (int v = 1; v <= 3; ++v)
      c.families[std::to_string(n)].push_back(file("numbers", numberNames[n - 1] + std::to_string(v)));
  for (const auto& letter : kLetterKeys)
    for (int v = 1; v <= 3; ++v) c.families[letter].push_back(file("letters", letter + std::to_string(v)));

  c.tables["sports"] = pictureTable("sports", kSportsPictures, false, false);
  // The tiles level speaks beach volleyball by this name; it is the same line.
  c.tables["sports"]["volleyball"] = file("sports", "beachvolleyball");
  // The table key and the folder differ here, "vehicle" against "vehicles"; the picture groups ask
  // by the table key.
  c.tables["vehicle"] = pictureTable("vehicles", kVehiclePictures, true, true);
  c.tables["animal"] = pictureTable("animals", kAnimalPictures, true, true);
  c.tables["music"] = pictureTable("music", kMusicPictures, true, true);
  // Filled by hand because this table has no prompt1 or prompt2; its prompts go by shape instead.
  auto& shapes = c.tables["shapes"];
  for (const auto& n : kShapes2Pictures) {
    shapes[n] = file("shapes2", n);
    shapes[n + "P"] = file("shapes2", n + "P");
  }
  // Keys keep the case of their lists: "ovals" gives "ovalsPrompt", while the intros below start
  // with a capital, as in "OvalIntro".
  for (const auto& cat : kShapes2Categories) shapes[cat + "Prompt"] = file("shapes2", cat + "Prompt");
  for (const auto& s : kShapeIntros) shapes[s + "Intro"] = file("shapes2", s + "Intro");
  return c;
}

}  // namespace

std::optional<std::string> SoundCatalogue::single(std::string_view key) const {
  // The map compares std::string keys, so the view is copied into one; find also leaves the map
  // unchanged where operator[] would add an entry.
  auto it = singles.find(std::string(key));
  if (it == singles.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> SoundCatalogue::variant(std::string_view key, int v) const {
  auto it = families.find(std::string(key));
  // The range is checked before the subtraction: for four paths v = 4 reads index 3, while 0 and 5
  // give nothing. A variant of 0 would otherwise wrap to a huge index.
  if (it == families.end() || v < 1 || v > static_cast<int>(it->second.size())) return std::nullopt;
  return it->second[static_cast<size_t>(v - 1)];
}

std::optional<std::string> SoundCatalogue::inTable(std::string_view table, std::string_view name) const {
  auto t = tables.find(std::string(table));
  // An unknown table and an unknown name give the same empty answer, which the context's load
  // takes as nothing to do.
  if (t == tables.end()) return std::nullopt;
  auto it = t->second.find(std::string(name));
  if (it == t->second.end()) return std::nullopt;
  return it->second;
}

const SoundCatalogue& soundPaths() {
  // A function-local static is initialised once, even with several threads calling. The first call
  // must come after this file's name lists are initialised, because build reads them.
  static const SoundCatalogue catalogue = build();
  return catalogue;
}

}  // namespace sound
}  // namespace shell
