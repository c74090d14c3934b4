/*
 * Turns the JSON beside an atlas picture into a checked description of its frames and their names.
 * load looks in the cache, then reads and decodes the file and hands the data to fromJson, which
 * checks the outer shape, each frame and lastly the name table. The first broken rule throws a
 * Refusal, which fromJson catches and turns into nullptr with a reason, so a caller gets a
 * description that passed every check or none.
 */
#include "shell/sheet_description.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

namespace shell {

namespace {

// Not derived from std::exception, so fromJson has a handler of its own for it.
struct Refusal {
  std::string why;
};

void require(bool ok, const std::string& why) {
  if (!ok) throw Refusal{why};
}

// Object keys are unique, so an equal count with no unknown key also proves that none is missing.
bool holdsExactly(const pf::Json& o, const std::set<std::string>& keys) {
  if (!o.is_object() || o.size() != keys.size()) return false;
  for (const auto& kv : o.items())
    if (!keys.count(kv.key())) return false;
  return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

int wholeNumber(const pf::Json& o, const std::string& key, const std::string& where) {
  auto it = o.find(key);
  require(it != o.end(), where + " has no " + quoted(key));
  // An unsigned value is compared as unsigned, since a huge one read as int64_t could turn
  // negative and slip under the upper limit. 2147483647 passes; 2147483648 and 1.5 are refused.
  bool whole = it->is_number_integer() &&
               (it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(INT_MAX)
                                         : it->get<int64_t>() >= INT_MIN && it->get<int64_t>() <= INT_MAX);
  require(whole, where + ": " + quoted(key) + " is not a whole number");
  return static_cast<int>(it->get<int64_t>());
}

const std::set<std::string> kRectFields{"x", "y", "width", "height"};
const std::set<std::string> kTrimFields{"sourceX", "sourceY", "sourceWidth", "sourceHeight"};

// Positions count from 0 and a frame may touch the far edge: in a picture 100 wide, x 90 with
// width 10 fits and x 91 does not. The content size must already be read and checked by the
// caller.
pf::SheetFrame readFrame(const pf::Json& f, const std::string& where, int contentWidth, int contentHeight) {
  require(f.is_object(), where + " is not an object");
  size_t trimCount = 0;
  for (const auto& kv : f.items()) {
    bool known = kRectFields.count(kv.key()) || kTrimFields.count(kv.key());
    require(known, where + " has the unknown field " + quoted(kv.key()));
    // Each trim field adds one, so the sum is 0 for an untrimmed frame and 4 for a trimmed one; 1
    // to 3 means an incomplete group.
    trimCount += kTrimFields.count(kv.key());
  }
  require(trimCount == 0 || trimCount == kTrimFields.size(),
          where + " gives only some of sourceX, sourceY, sourceWidth, sourceHeight");

  pf::SheetFrame frame;
  frame.x = wholeNumber(f, "x", where);
  frame.y = wholeNumber(f, "y", where);
  frame.width = wholeNumber(f, "width", where);
  frame.height = wholeNumber(f, "height", where);
  require(frame.width > 0 && frame.height > 0, where + " has no area");
  // Wider arithmetic: the sums of two ints may not fit one.
  require(frame.x >= 0 && frame.y >= 0 && int64_t(frame.x) + frame.width <= contentWidth &&
              int64_t(frame.y) + frame.height <= contentHeight,
          where + " lies outside the picture");
  // width and height are the stored size, and sourceX and sourceY place it inside the untrimmed
  // one: a frame 40 wide at sourceX 5 needs a sourceWidth of at least 45.
  if (trimCount) {
    frame.trimmed = true;
    frame.sourceX = wholeNumber(f, "sourceX", where);
    frame.sourceY = wholeNumber(f, "sourceY", where);
    frame.sourceWidth = wholeNumber(f, "sourceWidth", where);
    frame.sourceHeight = wholeNumber(f, "sourceHeight", where);
    require(frame.sourceX >= 0 && frame.sourceY >= 0 && int64_t(frame.sourceX) + frame.width <= frame.sourceWidth &&
                int64_t(frame.sourceY) + frame.height <= frame.sourceHeight,
            where + ": the stored rectangle does not fit its untrimmed size");
  }
  return frame;
}

// Descriptions already loaded, by resource folder and name (tests point hosts at folders of their own).
std::map<std::pair<std::string, std::string>, std::shared_ptr<const SheetDescription>>& cache() {
  // Entries are never removed, so a description lives until the program ends even when no screen
  // holds it.
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const SheetDescription>> c;
  return c;
}

}  // namespace

std::string sheetResourcePath(const std::string& name, const std::string& extension) {
  std::string path = name;
  // The extension is added after this step, or its own dot would become a slash too.
  std::replace(path.begin(), path.end(), '.', '/');
  return path + extension;
}

std::string SheetDescription::picturePath() const { return sheetResourcePath(name_, ".png"); }

std::optional<int> SheetDescription::getFrameIndex(const std::string& frameName) const {
  auto it = frameIndex_.find(frameName);
  if (it == frameIndex_.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<const SheetDescription> SheetDescription::fromJson(const std::string& name, const pf::Json& data,
                                                                   std::string* error) {
  try {
    require(holdsExactly(data, {"sheet", "frameIndex"}), "the description must hold exactly \"sheet\" and \"frameIndex\"");
    const pf::Json& sheet = data["sheet"];
    require(holdsExactly(sheet, {"frames", "sheetContentWidth", "sheetContentHeight"}),
            "\"sheet\" must hold exactly \"frames\", \"sheetContentWidth\" and \"sheetContentHeight\"");

    // std::make_shared cannot reach the private constructor, hence the plain new.
    auto d = std::shared_ptr<SheetDescription>(new SheetDescription());
    d->name_ = name;
    d->sheet_.sheetContentWidth = wholeNumber(sheet, "sheetContentWidth", "\"sheet\"");
    d->sheet_.sheetContentHeight = wholeNumber(sheet, "sheetContentHeight", "\"sheet\"");
    require(d->sheet_.sheetContentWidth > 0 && d->sheet_.sheetContentHeight > 0, "the content size is not positive");

    const pf::Json& frames = sheet["frames"];
    require(frames.is_array(), "\"frames\" is not a list");
    for (size_t i = 0; i < frames.size(); ++i)
      d->sheet_.frames.push_back(readFrame(frames[i], "frame " + std::to_string(i + 1), d->sheet_.sheetContentWidth,
                                           d->sheet_.sheetContentHeight));

    const pf::Json& index = data["frameIndex"];
    require(index.is_object(), "\"frameIndex\" is not an object");
    const int n = static_cast<int>(frames.size());
    // Indexed by frame number, so slot 0 stays unused. A filled slot shows that a second name
    // claims the same frame.
    std::vector<const std::string*> nameOf(static_cast<size_t>(n) + 1, nullptr);
    for (const auto& kv : index.items()) {
      int number = wholeNumber(index, kv.key(), "\"frameIndex\"");
      require(number >= 1 && number <= n, "the frame number " + std::to_string(number) + " of " + quoted(kv.key()) +
                                              " is out of 1.." + std::to_string(n));
      if (nameOf[number])
        throw Refusal{"frame " + std::to_string(number) + " has two names, " + quoted(*nameOf[number]) + " and " +
                      quoted(kv.key())};
      nameOf[number] = &kv.key();
      d->frameIndex_[kv.key()] = number;
    }
    // The loop above ruled out numbers out of range and double names; this finds frames left
    // without one, so names and frames match one to one. With 3 frames and names for 1 and 3,
    // frame 2 is reported.
    for (int i = 1; i <= n; ++i) require(nameOf[i] != nullptr, "frame " + std::to_string(i) + " has no name");
    return d;
  } catch (const Refusal& r) {
    if (error) *error = r.why;
  } catch (const std::exception& e) {
    // Exceptions from the JSON library or the standard one end as an ordinary refusal too.
    if (error) *error = e.what();
  }
  return nullptr;
}

std::shared_ptr<const SheetDescription> SheetDescription::load(const std::string& name) {
  pf::FileSystem* files = pf::services().files.get();
  auto key = std::make_pair(files->folder(pf::Folder::Resources), name);
  if (auto it = cache().find(key); it != cache().end()) return it->second;

  std::string path = sheetResourcePath(name, ".json");
  std::optional<std::string> text = files->read(pf::Folder::Resources, path);
  if (!text) {
    pf::log("sheet " + name + ": cannot read " + path);
    return nullptr;
  }
  std::string why;
  std::optional<pf::Json> data = pf::decodeJson(*text, &why);
  // Decoding and checking write to the same string, so the log line below gives the reason of
  // whichever step failed.
  std::shared_ptr<const SheetDescription> d = data ? fromJson(name, *data, &why) : nullptr;
  if (!d) {
    pf::log("sheet " + name + ": refused " + path + ": " + why);
    return nullptr;
  }
  // Only accepted descriptions are stored, so a failed load reads the file again at the next call.
  cache()[key] = d;
  return d;
}

}  // namespace shell
