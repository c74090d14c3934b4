// Sprite-sheet descriptions: any JSON is either refused with a reason or gives frames that lie inside
// the picture, numbered 1..n with one name each; an accepted description survives the asset
// generator's writer and a decode.
#include <set>

#include "fuzz_support.h"
#include "platform/json.h"
#include "sheet_format.h"
#include "shell/sheet_description.h"

namespace {

// Written back by the asset generator's own writer: what the generator writes is what the app reads.
pf::Json writeWithTheGenerator(const shell::SheetDescription& d) {
  // Relies on checkShape having passed first: the numbers index names directly, so one outside
  // 1..n would write past its end.
  const pf::SheetOptions& sheet = d.getSheet();
  std::vector<std::string> names(sheet.frames.size());
  // Frame numbers count from 1 and the vector from 0, so the name with number 1 goes to names[0].
  for (const auto& [name, number] : d.frameIndex()) names[size_t(number - 1)] = name;
  std::vector<assetgen::PlacedFrame> placed;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const pf::SheetFrame& f = sheet.frames[i];
    assetgen::PlacedFrame p{names[i], {int(f.x), int(f.y), int(f.width), int(f.height)}, std::nullopt};
    // Only a trimmed frame carries a source rectangle; the others leave it empty, which keeps the
    // trimmed flag alive through the round trip.
    if (f.trimmed) p.source = assetgen::Rect{int(f.sourceX), int(f.sourceY), int(f.sourceWidth), int(f.sourceHeight)};
    placed.push_back(p);
  }
  return pf::Json::parse(assetgen::describeSheet(placed, int(sheet.sheetContentWidth), int(sheet.sheetContentHeight)).dump());
}

// Names are not compared here; the caller compares the two frameIndex maps beside this. The frame
// counts are compared before the loop, since it indexes both lists with one counter.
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
    // A frame may touch the far edge: in a picture 100 wide, x 60 with width 40 passes and x 61
    // fails. The sum is taken in long so that two large ints do not overflow where long is the
    // wider type.
    require(f.x >= 0 && f.y >= 0 && long(f.x) + f.width <= s.sheetContentWidth &&
                long(f.y) + f.height <= s.sheetContentHeight,
            "a frame lies inside the picture");
    if (f.trimmed)
      require(f.sourceX >= 0 && f.sourceY >= 0 && long(f.sourceX) + f.width <= f.sourceWidth &&
                  long(f.sourceY) + f.height <= f.sourceHeight,
              "a trimmed frame fits its untrimmed size");
  }
  // Three checks together pair names and frames one to one: numbers in 1..n, no repeats, and n of
  // them. With 3 frames, numbers 1, 1, 2 fail at the insert, and 1, 2 fail at the final count.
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
  // Must come before writeWithTheGenerator, which trusts the frame numbers this checks.
  checkShape(*d);
  // The dots of the description's name become folders, and the last part becomes the file name.
  require(d->picturePath() == "gfx/fuzz/sheet.png", "the picture sits beside the description");
  // Goes through encoded text and not just the Json value, so that the second load starts from
  // bytes as a file's would.
  std::optional<std::string> encoded = pf::encodeJson(writeWithTheGenerator(*d));
  require(encoded.has_value(), "the generator's description encodes");
  std::optional<pf::Json> back = pf::decodeJson(*encoded);
  require(back.has_value(), "the encoded description decodes");
  auto again = shell::SheetDescription::fromJson("gfx.fuzz.sheet", *back, &why);
  // again is tested first, so a refused second load breaks the property instead of being
  // dereferenced.
  require(again && sameFrames(again->getSheet(), d->getSheet()) && again->frameIndex() == d->frameIndex(),
          "a description survives the generator's writer and a decode");
  return 0;
}
