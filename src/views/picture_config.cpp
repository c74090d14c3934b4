/*
 * Reads picture configurations, templates and level sequences from JSON resources, and serves the
 * slots they describe. Parsers check strictly and throw on the first fault; decode() turns that
 * into an empty result with a reason, which the loaders log. Loaded data is cached by resource
 * folder and name and shared between callers. Since the `filled` marks sit inside that shared
 * data, they outlast a single use until clearFilled resets them. The functions at the end hand out
 * pointers into the shapes, or build groups at their places.
 */
#include "views/picture_config.h"

#include <cmath>
#include <set>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "views/picture_steps.h"

namespace views {

namespace {

// Does not derive from std::exception, so decode() needs a catch of its own for it. Code that
// calls require() must run inside decode(), or the refusal escapes to the caller.
struct Refusal {
  std::string why;
};

void require(bool ok, const std::string& why) {
  if (!ok) throw Refusal{why};
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A misspelt optional field, such as "scael" for "scale", would otherwise count as absent and be
// ignored silently. The check also settles that `o` is an object before its fields are looked up.
void onlyKnownFields(const pf::Json& o, const std::set<std::string>& known, const std::string& where) {
  require(o.is_object(), where + " is not an object");
  for (const auto& kv : o.items()) require(known.count(kv.key()) > 0, where + " has the unknown field " + quoted(kv.key()));
}

// The reference points into `o`, so it must not outlive the document being parsed.
const pf::Json& field(const pf::Json& o, const std::string& key, const std::string& where) {
  auto it = o.find(key);
  require(it != o.end(), where + " has no " + quoted(key));
  return *it;
}

double number(const pf::Json& o, const std::string& key, const std::string& where) {
  const pf::Json& v = field(o, key, where);
  require(v.is_number(), where + ": " + quoted(key) + " is not a number");
  double d = v.get<double>();
  // is_number() also accepts a floating value that holds infinity or NaN, which would spoil the
  // positions and scales computed from it.
  require(std::isfinite(d), where + ": " + quoted(key) + " is not finite");
  return d;
}

std::string text(const pf::Json& o, const std::string& key, const std::string& where) {
  const pf::Json& v = field(o, key, where);
  require(v.is_string(), where + ": " + quoted(key) + " is not a string");
  return v.get<std::string>();
}

pf::Point point(const pf::Json& o, const std::string& where) {
  onlyKnownFields(o, {"x", "y"}, where);
  return {number(o, "x", where), number(o, "y", where)};
}

ScaleXY scaleXY(const pf::Json& o, const std::string& where) {
  pf::Point p = point(o, where);
  return {p.x, p.y};
}

MainImage mainImage(const pf::Json& o, const std::string& where) {
  onlyKnownFields(o, {"image", "x", "y"}, where);
  return {text(o, "image", where), number(o, "x", where), number(o, "y", where)};
}

// Shared by both formats. Level configurations pass true for withScales; templates pass false,
// which makes a "scale" on a kind or a target an unknown field and refuses the data.
std::vector<ShapeKind> kinds(const pf::Json& list, bool withScales, const std::string& where) {
  require(list.is_array() && !list.empty(), where + ": \"shapes\" is not a list of kinds");
  std::vector<ShapeKind> out;
  for (size_t k = 0; k < list.size(); ++k) {
    // Messages count from 1: the second target of the first kind reads "kind 1 target 2" after the
    // picture's name.
    const std::string at = where + " kind " + std::to_string(k + 1);
    const pf::Json& o = list[k];
    if (withScales)
      onlyKnownFields(o, {"shape", "coords", "scale", "targets"}, at);
    else
      onlyKnownFields(o, {"shape", "coords", "targets"}, at);
    ShapeKind kind;
    kind.shape = text(o, "shape", at);
    const pf::Json& coords = field(o, "coords", at);
    require(coords.is_array() && !coords.empty(), at + ": \"coords\" is not a list of start places");
    for (size_t j = 0; j < coords.size(); ++j) kind.coords.push_back(point(coords[j], at + " start " + std::to_string(j + 1)));
    if (o.contains("scale")) kind.scale = scaleXY(o["scale"], at + " scale");
    const pf::Json& targets = field(o, "targets", at);
    require(targets.is_array() && !targets.empty(), at + ": \"targets\" is not a list of targets");
    for (size_t j = 0; j < targets.size(); ++j) {
      const std::string tat = at + " target " + std::to_string(j + 1);
      const pf::Json& t = targets[j];
      if (withScales)
        onlyKnownFields(t, {"image", "x", "y", "scale"}, tat);
      else
        onlyKnownFields(t, {"image", "x", "y"}, tat);
      ShapeTarget target;
      target.image = text(t, "image", tat);
      target.x = number(t, "x", tat);
      target.y = number(t, "y", tat);
      if (t.contains("scale")) target.scale = scaleXY(t["scale"], tat + " scale");
      kind.targets.push_back(std::move(target));
    }
    // A start place without a target of its own would leave a piece with nowhere to rise from.
    require(kind.targets.size() >= kind.coords.size(), at + " has more start places than targets");
    out.push_back(std::move(kind));
  }
  return out;
}

// Runs a parser body and converts its exceptions to nullopt. The second catch takes what the JSON
// library or the standard library throws. `error` may be null, and it is left untouched on
// success.
template <class T, class F>
std::optional<T> decode(F&& body, std::string* error) {
  try {
    return body();
  } catch (const Refusal& r) {
    if (error) *error = r.why;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

// The pointer is borrowed from the engine's services. It is fetched anew for each load and not
// kept, so a change of engine is noticed.
pf::FileSystem* resourceFiles() {
  pf::Engine* engine = pf::Engine::current();
  return engine && engine->services() ? engine->services()->files.get() : nullptr;
}

// Logs one line for each way it can fail, so loadShared returns null after it without logging
// again.
std::optional<pf::Json> readData(const std::string& path, const std::string& what) {
  pf::FileSystem* files = resourceFiles();
  if (!files) {
    pf::log(what + ": no resource files to read it from");
    return std::nullopt;
  }
  std::optional<std::string> content = files->read(pf::Folder::Resources, path);
  if (!content) {
    pf::log(what + ": cannot read " + path);
    return std::nullopt;
  }
  std::string why;
  std::optional<pf::Json> data = pf::decodeJson(*content, &why);
  if (!data) pf::log(what + ": refused " + path + ": " + why);
  return data;
}

// Loaded data by resource folder and name: tests point hosts at folders of their own.
template <class T>
std::map<std::pair<std::string, std::string>, std::shared_ptr<T>>& cacheOf() {
  // Each type T gets a map of its own, so an entry can never be handed out as the wrong type. The
  // map lives until the program ends, and with it the data it holds.
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<T>> c;
  return c;
}

template <class T, class Parse>
std::shared_ptr<T> loadShared(const std::string& name, Parse&& parse) {
  pf::FileSystem* files = resourceFiles();
  if (!files) {
    pf::log(name + ": no resource files to read it from");
    return nullptr;
  }
  // The folder is part of the key: the same name under another resource folder is loaded
  // separately.
  auto key = std::make_pair(files->folder(pf::Folder::Resources), name);
  auto& cache = cacheOf<T>();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::string path = "data/" + name + ".json";
  std::optional<pf::Json> data = readData(path, name);
  // Failures are not cached, here or below, so the next call reads the file again and logs again.
  if (!data) return nullptr;
  std::string why;
  std::optional<T> decoded = parse(*data, &why);
  if (!decoded) {
    pf::log(name + ": refused " + path + ": " + why);
    return nullptr;
  }
  auto shared = std::make_shared<T>(std::move(*decoded));
  // From now on callers with the same key receive this very object, not a copy. A change made
  // through one pointer, such as a `filled` mark, is seen through the others.
  cache[key] = shared;
  return shared;
}

}  // namespace

std::optional<LevelConfiguration> parseLevelConfiguration(const pf::Json& data, std::string* error) {
  return decode<LevelConfiguration>(
      [&] {
        require(data.is_object() && !data.empty(), "a configuration is an object of pictures");
        LevelConfiguration out;
        // The first bad picture refuses the whole configuration, so a caller never gets part of
        // one.
        for (const auto& [name, e] : data.items()) {
          const std::string at = "picture " + quoted(name);
          onlyKnownFields(e, {"sheet", "text", "bg", "scale", "category", "shapes", "main"}, at);
          PictureConfig c;
          c.sheet = text(e, "sheet", at);
          c.text = text(e, "text", at);
          if (e.contains("bg")) c.bg = text(e, "bg", at);
          if (e.contains("scale")) {
            c.scale = number(e, "scale", at);
            // Zero is refused as well as a negative scale; an absent "scale" leaves the optional
            // empty.
            require(*c.scale > 0, at + ": \"scale\" is not positive");
          }
          if (e.contains("category")) c.category = text(e, "category", at);
          c.shapes = kinds(field(e, "shapes", at), true, at);
          c.main = mainImage(field(e, "main", at), at + " main");
          out.emplace(name, std::move(c));
        }
        return out;
      },
      error);
}

std::optional<PictureTemplates> parsePictureTemplates(const pf::Json& data, std::string* error) {
  return decode<PictureTemplates>(
      [&] {
        require(data.is_object() && !data.empty(), "the templates are an object of pictures");
        PictureTemplates out;
        for (const auto& [name, e] : data.items()) {
          const std::string at = "template " + quoted(name);
          onlyKnownFields(e, {"sheet", "main", "shapes"}, at);
          PictureTemplate t;
          t.sheet = text(e, "sheet", at);
          t.main = mainImage(field(e, "main", at), at + " main");
          t.shapes = kinds(field(e, "shapes", at), false, at);
          // kinds() has already refused more start places than targets, and this refuses fewer
          // too. Two starts with three targets pass in a level configuration but not in a
          // template.
          for (const auto& kind : t.shapes)
            require(kind.coords.size() == kind.targets.size(), at + ": a kind has as many start places as slots");
          out.emplace(name, std::move(t));
        }
        return out;
      },
      error);
}

std::optional<std::map<std::string, LevelSequence>> parseLevelSequences(const pf::Json& data, std::string* error) {
  return decode<std::map<std::string, LevelSequence>>(
      [&] {
        require(data.is_object(), "the level sequences are an object of scenes");
        std::map<std::string, LevelSequence> out;
        for (const auto& [scene, steps] : data.items()) {
          require(steps.is_array() && !steps.empty(), quoted(scene) + " is not a list of steps");
          LevelSequence seq;
          for (const auto& s : steps) {
            require(s.is_string() && !s.get<std::string>().empty(), quoted(scene) + " holds a step that is not a name");
            const std::string step = s.get<std::string>();
            const bool checkpoint = stepKind(step) == StepKind::Checkpoint;
            // A mistyped checkpoint would otherwise play as a picture of that name.
            require(checkpoint || step.rfind("pause", 0) != 0, quoted(scene) + " holds the unknown checkpoint " + quoted(step));
            // `seq` holds just the steps before this one, so a checkpoint is refused as the first
            // step or directly after another. For A, checkpoint, checkpoint the size is 2 at the
            // fault and the message says step 3. A sequence may end without a checkpoint.
            require(!checkpoint || (!seq.empty() && stepKind(seq.back()) != StepKind::Checkpoint),
                    quoted(scene) + " has a checkpoint that ends no block at step " + std::to_string(seq.size() + 1));
            seq.push_back(step);
          }
          out.emplace(scene, std::move(seq));
        }
        return out;
      },
      error);
}

std::shared_ptr<LevelConfiguration> loadPictureConfig(const std::string& name) {
  return loadShared<LevelConfiguration>(name, [](const pf::Json& d, std::string* e) { return parseLevelConfiguration(d, e); });
}

std::shared_ptr<PictureTemplates> loadTemplateShapes() {
  return loadShared<PictureTemplates>("TemplateShapes",
                                      [](const pf::Json& d, std::string* e) { return parsePictureTemplates(d, e); });
}

// The file is parsed as a whole, so a fault in one scene's list leaves the other scenes without a
// sequence as well.
std::optional<LevelSequence> loadLevelSequence(const std::string& sceneName) {
  auto all = loadShared<std::map<std::string, LevelSequence>>(
      "levelSequences", [](const pf::Json& d, std::string* e) { return parseLevelSequences(d, e); });
  if (!all) return std::nullopt;
  auto it = all->find(sceneName);
  if (it == all->end()) {
    pf::log("levelSequences: no sequence for " + sceneName);
    return std::nullopt;
  }
  // Returned as a copy, so a caller can change or clear its steps without touching the cached
  // ones.
  return it->second;
}

// True for an empty list too, though the parsers here never produce one.
bool allFilled(const std::vector<ShapeKind>& shapes) {
  for (const auto& kind : shapes)
    for (const auto& t : kind.targets)
      if (!t.filled) return false;
  return true;
}

namespace {
void clearKinds(std::vector<ShapeKind>& shapes) {
  for (auto& kind : shapes)
    for (auto& t : kind.targets) t.filled = false;
}
}  // namespace

// Needed before a cached configuration is played afresh, because loadPictureConfig returns the
// same object with the marks of its last use.
void clearFilled(LevelConfiguration& config) {
  for (auto& [name, c] : config) clearKinds(c.shapes);
}

void clearFilled(PictureTemplates& templates) {
  for (auto& [name, t] : templates) clearKinds(t.shapes);
}

// The list holds pointers into shapes[k].targets: filling a target through it changes the
// configuration itself, and adding or removing targets would leave the pointers dangling. `k` must
// be a valid index, as it is not checked.
pieces::TargetList targetsOfKind(std::vector<ShapeKind>& shapes, size_t k) {
  pieces::TargetList own;
  for (auto& t : shapes[k].targets) own.push_back(&t);
  return own;
}

// Ordered by kind, then by target, with the same pointer rules as targetsOfKind. With a single
// kind the list is empty.
pieces::TargetList targetsOfOtherKinds(std::vector<ShapeKind>& shapes, size_t k) {
  pieces::TargetList other;
  for (size_t o = 0; o < shapes.size(); ++o)
    if (o != k)
      for (auto& t : shapes[o].targets) other.push_back(&t);
  return other;
}

// The marks come back in one flat list, kind after kind. If the first kind has two targets, the
// mark named "slot 2.1" is at index 2.
std::vector<pf::GroupPtr> addSlotMarks(const pf::GroupPtr& board, const std::vector<ShapeKind>& shapes) {
  std::vector<pf::GroupPtr> marks;
  for (size_t k = 0; k < shapes.size(); ++k) {
    for (size_t t = 0; t < shapes[k].targets.size(); ++t) {
      const ShapeTarget& target = shapes[k].targets[t];
      auto mark = pf::Group::create("slot " + std::to_string(k + 1) + "." + std::to_string(t + 1) + " " +
                                    shapes[k].shape);
      mark->setPosition(target.x, target.y);
      // Hidden, so a mark gives the slot a named place on the board without drawing anything.
      mark->isVisible = false;
      board->insert(mark);
      marks.push_back(mark);
    }
  }
  return marks;
}

}  // namespace views
