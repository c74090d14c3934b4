// Sprite-sheet descriptions: any JSON is either refused with a reason or gives frames that lie inside
// the picture, numbered 1..n with one name each; an accepted description survives an encode and a
// decode.
#include <set>

#include "fuzz_support.h"
#include "platform/json.h"
#include "shell/sheet_description.h"

namespace {

// The form the asset generator writes.
pf::Json encode(const shell::SheetDescription& d) {
  pf::Json frames = pf::Json::array();
  for (const pf::SheetFrame& f : d.getSheet().frames) {
    pf::Json o{{"x", f.x}, {"y", f.y}, {"width", f.width}, {"height", f.height}};
    if (f.trimmed) {
      o["sourceX"] = f.sourceX;
      o["sourceY"] = f.sourceY;
      o["sourceWidth"] = f.sourceWidth;
      o["sourceHeight"] = f.sourceHeight;
    }
    frames.push_back(o);
  }
  pf::Json index = pf::Json::object();
  for (const auto& [name, number] : d.frameIndex()) index[name] = number;
  return {{"sheet",
           {{"frames", frames},
            {"sheetContentWidth", d.getSheet().sheetContentWidth},
            {"sheetContentHeight", d.getSheet().sheetContentHeight}}},
          {"frameIndex", index}};
}

bool sameFrames(const pf::SheetOptions& a, const pf::SheetOptions& b) {
  if (a.sheetContentWidth != b.sheetContentWidth || a.sheetContentHeight != b.sheetContentHeight ||
      a.frames.size() != b.frames.size())
    return false;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    const pf::SheetFrame &f = a.frames[i], &g = b.frames[i];
    if (f.x != g.x || f.y != g.y || f.width != g.width || f.height != g.height || f.trimmed != g.trimmed ||
        f.sourceX != g.sourceX || f.sourceY != g.sourceY || f.sourceWidth != g.sourceWidth ||
        f.sourceHeight != g.sourceHeight)
      return false;
  }
  return true;
}

void checkShape(const shell::SheetDescription& d) {
  using fuzzing::require;
  const pf::SheetOptions& s = d.getSheet();
  require(s.sheetContentWidth > 0 && s.sheetContentHeight > 0, "the picture has a size");
  for (const pf::SheetFrame& f : s.frames) {
    require(f.width > 0 && f.height > 0, "a frame has an area");
    require(f.x >= 0 && f.y >= 0 && long(f.x) + f.width <= s.sheetContentWidth &&
                long(f.y) + f.height <= s.sheetContentHeight,
            "a frame lies inside the picture");
    if (f.trimmed)
      require(f.sourceX >= 0 && f.sourceY >= 0 && long(f.sourceX) + f.width <= f.sourceWidth &&
                  long(f.sourceY) + f.height <= f.sourceHeight,
              "a trimmed frame fits its untrimmed size");
  }
  std::set<int> numbers;
  for (const auto& [name, number] : d.frameIndex()) {
    require(number >= 1 && number <= int(s.frames.size()), "a name's frame exists");
    require(numbers.insert(number).second, "a frame has one name");
    require(d.getFrameIndex(name) == number, "a name finds its frame");
  }
  require(numbers.size() == s.frames.size(), "every frame has a name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::require;
  std::optional<pf::Json> json = pf::decodeJson(fuzzing::bytes(data, size));
  if (!json) return 0;
  std::string why;
  auto d = shell::SheetDescription::fromJson("gfx.fuzz.sheet", *json, &why);
  if (!d) {
    require(!why.empty(), "a refusal gives its reason");
    return 0;
  }
  checkShape(*d);
  require(d->picturePath() == "gfx/fuzz/sheet.png", "the picture sits beside the description");
  std::optional<pf::Json> back = pf::decodeJson(pf::encodeJson(encode(*d)));
  require(back.has_value(), "the encoded description decodes");
  auto again = shell::SheetDescription::fromJson("gfx.fuzz.sheet", *back, &why);
  require(again && sameFrames(again->getSheet(), d->getSheet()) && again->frameIndex() == d->frameIndex(),
          "a description survives an encode and a decode");
  return 0;
}
