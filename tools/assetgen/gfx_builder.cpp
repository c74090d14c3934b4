/*
 * Turns JSON sources into pictures, sprite sheets, their "@2x" twins and sheet descriptions.
 * buildGraphics expands each source file into jobs, fills in sizes held in data files, refuses two
 * jobs with the same output, and then runs the jobs in parallel, skipping those the cache reports
 * as fresh. A job yields a Built value in memory, either one picture or an atlas of placed frames,
 * and only buildGraphics writes it to disk. Sizes must be resolved before a job is hashed or
 * built, since the builders look only at "size". Source mistakes surface as SourceError carrying
 * the job's label.
 */
#include "gfx_builder.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "image_io.h"
#include "picture_source.h"
#include "sheet_format.h"
#include "tracing_pictures.h"
#include "turned_frames.h"

namespace assetgen {

namespace {

// Gives each surface one owner, so an error thrown halfway through a build still releases the
// surfaces drawn so far.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// One picture or one sheet after expansion. Several jobs may come from one file, which is why the
// key usually adds "#" and a number or name to the relative path.
struct Job {
  fs::path file;
  std::string label;  // for messages
  std::string key;    // for the cache: one per output set
  json src;
};

// A finished job, not yet on disk. descriptionPath stays empty for a single picture, and
// buildGraphics then writes no JSON.
struct Built {
  std::vector<std::pair<fs::path, Surface>> pictures;  // relative to the resource tree
  fs::path descriptionPath;
  nlohmann::ordered_json description;
};

// "{lang}" and friends in every text of a localised source.
json substitute(const json& j, const json& vars) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Variables are applied one after another, so text inserted for one key can still have a later
    // key's token replaced in it.
    for (auto& [k, v] : vars.items()) {
      std::string token = "{" + k + "}";
      std::string value = v.is_string() ? v.get<std::string>() : v.dump();
      // The search resumes behind the inserted value. A value containing its own token, such as
      // "{lang}x" for "{lang}", is therefore not expanded again, and the loop ends.
      for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + value.size()))
        s.replace(at, token.size(), value);
    }
    return s;
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& e : j) out.push_back(substitute(e, vars));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    // Only values are substituted; the keys of the object stay as written.
    for (auto& [k, v] : j.items()) out[k] = substitute(v, vars);
    return out;
  }
  return j;
}

// Splits a source file into jobs. The keys "pictureSheet", "tracing", "turns" and "variants" are
// tested in this order and the first one present decides; a source with none of them becomes a
// single job.
std::vector<Job> expand(const fs::path& file, const fs::path& art, const fs::path& res) {
  json src;
  try {
    src = json::parse(readText(file));
  } catch (const json::exception& e) {
    throw SourceError(file.string() + ": " + e.what());
  }
  std::string rel = fs::relative(file, art).string();
  if (!src.is_object()) throw SourceError(rel + ": a source is a JSON object");
  if (src.contains("pictureSheet")) {
    std::vector<Job> jobs;
    int k = 0;
    for (auto& part : expandPictureSource(src, res, rel)) jobs.push_back({file, rel, rel + "#" + std::to_string(++k), part});
    return jobs;
  }
  if (src.contains("tracing")) {
    std::vector<Job> jobs;
    for (json& picture : tracingPictures(src, res / "data" / "tracingLevels.json", rel)) {
      // Read before the move below, which takes the contents out of `picture`.
      std::string out = picture.value("picture", picture.value("sheet", std::string()));
      jobs.push_back({file, rel, rel + "#" + out, std::move(picture)});
    }
    return jobs;
  }
  if (src.contains("turns")) {
    std::vector<Job> jobs;
    for (json& sheet : expandTurnedFrames(src, rel)) {
      std::string name = sheet["sheet"].get<std::string>();
      jobs.push_back({file, rel + " " + name, rel + "#" + name, std::move(sheet)});
    }
    return jobs;
  }
  if (!src.contains("variants")) return {{file, rel, rel, src}};
  std::vector<Job> jobs;
  json base = src;
  // Without the list in the base, editing one variant leaves the source text of the others, and so
  // their cache hash, unchanged.
  base.erase("variants");
  int k = 0;
  for (const auto& v : src["variants"]) {
    if (!v.is_object()) throw SourceError(rel + ": each variant is an object of texts");
    ++k;
    // With the variant {"lang": "de"}, a picture "gfx/{lang}/a.png" becomes "gfx/de/a.png".
    jobs.push_back({file, rel + " " + v.dump(), rel + "#" + std::to_string(k), substitute(base, v)});
  }
  return jobs;
}

// Searches the whole tree, including the inside of objects that already matched. The pointers lead
// into `j`, so the parsed data must outlive `found` and stay unmodified.
void collectRecords(const json& j, const std::string& path, std::vector<const json*>& found) {
  if (j.is_object()) {
    if (j.contains("path") && j["path"] == path) found.push_back(&j);
    for (const auto& [k, v] : j.items()) collectRecords(v, path, found);
  } else if (j.is_array()) {
    for (const auto& e : j) collectRecords(e, path, found);
  }
}

// A picture whose size the app reads from a data file takes it from there ("sizeFrom": the file's
// path under res/), so the two never disagree. The record is the object whose "path" is the picture.
void resolveSize(Job& job, const fs::path& res) {
  if (!job.src.contains("sizeFrom")) return;
  const json& from = job.src["sizeFrom"];
  if (!from.is_string() || !job.src.contains("picture") || !job.src["picture"].is_string())
    throw SourceError(job.label + ": \"sizeFrom\" names the data file of a picture");
  if (job.src.contains("size")) throw SourceError(job.label + ": either \"size\" or \"sizeFrom\"");
  fs::path file = res / from.get<std::string>();
  if (!fs::exists(file)) throw SourceError(job.label + ": no data file " + file.string());
  json data;
  try {
    data = json::parse(readText(file));
  } catch (const json::exception& e) {
    throw SourceError(job.label + ": " + file.string() + ": " + e.what());
  }
  const std::string picture = job.src["picture"].get<std::string>();
  std::vector<const json*> found;
  collectRecords(data, picture, found);
  if (found.empty()) throw SourceError(job.label + ": " + from.get<std::string>() + " holds no record of " + picture);
  json size;
  for (const json* r : found) {
    // A missing width or height turns into null here and is caught by the integer test that
    // follows.
    json s = {r->value("width", json()), r->value("height", json())};
    if (!s[0].is_number_integer() || !s[1].is_number_integer())
      throw SourceError(job.label + ": the record of " + picture + " needs a whole width and height");
    // Several records may describe the same picture as long as they agree: 64 x 32 twice passes,
    // 64 x 32 and 64 x 30 does not.
    if (!size.is_null() && size != s) throw SourceError(job.label + ": the records of " + picture + " differ in size");
    size = s;
  }
  // `from` refers to the value erased here, so it must not be used beyond this point. Putting the
  // numbers into "size" also brings them into the cache hash, so a size changed in the data file
  // causes a redraw.
  job.src.erase("sizeFrom");
  job.src["size"] = size;
}

// Keeps one FontBook per thread, so parallel tasks do not share one. It is created on first use
// and replaced when a context at another address comes in.
FontBook& threadFonts(const GfxContext& ctx) {
  thread_local std::unique_ptr<FontBook> book;
  thread_local const GfxContext* owner = nullptr;
  if (!book || owner != &ctx) {
    book = std::make_unique<FontBook>(ctx.fonts);
    owner = &ctx;
  }
  return *book;
}

std::pair<int, int> sizeOf(const json& o, const char* key, const std::string& label) {
  // The tests run from left to right, so the elements are read only once the value is known to be
  // an array of two. [0, 5] and [10.5, 5] are both refused.
  if (!o.contains(key) || !o[key].is_array() || o[key].size() != 2 || !o[key][0].is_number_integer() ||
      !o[key][1].is_number_integer() || o[key][0].get<int>() <= 0 || o[key][1].get<int>() <= 0)
    throw SourceError(label + ": \"" + key + "\" must be [width, height] in whole pixels");
  return {o[key][0].get<int>(), o[key][1].get<int>()};
}

Surface render(const GfxContext& ctx, const json& drawing, int w, int h, int scale, const std::string& label) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale));
  cairo_t* cr = cairo_create(s.get());
  // Scaling the transform lets the ops keep base pixels at either scale; the twin is drawn afresh
  // with more pixels instead of being enlarged.
  cairo_scale(cr, scale, scale);
  try {
    Painter painter(cr, ctx.recipes, threadFonts(ctx));
    json ops = drawing.value("ops", json::array());
    if (drawing.contains("use")) {
      double pad = drawing.value("pad", 0.0);
      // The padding is taken off both sides: a 64 x 48 drawing with pad 4 places the used one at
      // 4, 4 with 56 x 40.
      json u = {{"op", "use"}, {"name", drawing["use"]}, {"x", pad}, {"y", pad}, {"w", w - 2 * pad}, {"h", h - 2 * pad}};
      if (drawing.contains("vars")) u["vars"] = drawing["vars"];
      // Goes in front of the list, so the drawing's own ops paint over it.
      ops.insert(ops.begin(), u);
    }
    painter.run(ops);
  } catch (const SourceError& e) {
    // `cr` has no owning wrapper and must be destroyed by hand before the error leaves; the
    // surface is released by its own deleter.
    cairo_destroy(cr);
    throw SourceError(label + ": " + e.what());
  }
  cairo_destroy(cr);
  // Completes pending drawing before visibleBox reads the pixel memory directly.
  cairo_surface_flush(s.get());
  return s;
}

// The smallest rectangle holding every pixel that is not fully transparent.
Rect visibleBox(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  // Starts inside out, so the first visible pixel sets all four edges.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes, hence the offset is added before the cast. Each pixel is then one
    // 32-bit word with alpha in its top byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(d + y * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  // No visible pixel was met. Callers recognise this case by the zero width.
  if (x1 < 0) return {0, 0, 0, 0};
  // Both edges are inclusive: columns 3 to 7 make a width of 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Copies `src` so that its top left corner lands on dx, dy; taking x 10 to dx 4 shifts the source
// by -6. The SOURCE operator replaces pixels, alpha included, instead of blending. Without the
// clip the paint would also wipe out frames copied earlier, and the save and restore keep clip and
// operator from reaching the next call.
void blit(cairo_t* cr, cairo_surface_t* from, const Rect& src, int dx, int dy) {
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, src.w, src.h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, from, dx - src.x, dy - src.y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The part `r` (base pixels) of a picture drawn at `scale`.
Surface crop(cairo_surface_t* from, const Rect& r, int scale) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w * scale, r.h * scale));
  cairo_t* cr = cairo_create(s.get());
  blit(cr, from, {r.x * scale, r.y * scale, r.w * scale, r.h * scale}, 0, 0);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

fs::path twinPath(const fs::path& p) {
  return p.parent_path() / (p.stem().string() + "@2x" + p.extension().string());
}

Built buildPicture(const GfxContext& ctx, const Job& job) {
  const json& src = job.src;
  std::string path = src["picture"].get<std::string>();
  if (path.rfind("gfx/", 0) != 0) throw SourceError(job.label + ": pictures live under gfx/");
  auto [w, h] = sizeOf(src, "size", job.label);
  Built b;
  fs::path p = path;
  Surface one = render(ctx, src, w, h, 1, job.label);
  const bool png = p.extension() == ".png";
  // Only a PNG gets a twin; for other extensions the pointer stays null and must be tested before
  // use.
  Surface two = png ? render(ctx, src, w, h, 2, job.label) : nullptr;
  Rect keep{0, 0, w, h};
  if (src.value("trim", false)) {
    // Both renderings share one rectangle in base pixels, so picture and twin keep showing the
    // same area. The offset cut away is not recorded in Built, unlike that of a sheet frame.
    keep = storedPart(visibleBox(one.get()), two ? visibleBox(two.get()) : Rect{});
    if (keep.w == 0) throw SourceError(job.label + " is trimmed but draws nothing");
    one = crop(one.get(), keep, 1);
  }
  b.pictures.emplace_back(p, std::move(one));
  // Untrimmed, `keep` is the full picture and this copies all of it.
  if (png) b.pictures.emplace_back(twinPath(p), crop(two.get(), keep, 2));
  return b;
}

// The side of the smallest square, in steps of four pixels, that the frames of these sizes pack into.
int fittedSide(const std::vector<std::pair<int, int>>& sizes, int pad) {
  double area = 0;
  for (auto [w, h] : sizes) area += double(w + pad) * (h + pad);
  // Begins at the side whose square has the padded area of the frames, plus one padding, rounded
  // up to a multiple of four. Four 30 x 30 frames with pad 2 cover 4096, so the first side tried
  // is 64 + 2 rounded up to 68.
  for (int side = (int(std::ceil(std::sqrt(area))) + pad + 3) / 4 * 4;; side += 4) {
    auto placed = Packer(side, side, pad).pack(sizes);
    if (std::all_of(placed.begin(), placed.end(), [](const auto& p) { return p.has_value(); })) return side;
    if (side > 8192) throw SourceError("the frames fit in no square up to 8192 pixels");
  }
}

// Works in stages that depend on each other: check names and numbers, draw and trim the frames,
// settle the atlas size, place fixed frames and then loose ones, and finally copy everything in
// frame order.
Built buildSheet(const GfxContext& ctx, const Job& job) {
  const json& src = job.src;
  const std::string& label = job.label;
  std::string name = src["sheet"].get<std::string>();
  if (name.rfind("gfx.", 0) != 0 || name.find('/') != std::string::npos)
    throw SourceError(label + ": a sheet is named gfx.<folder>.<name>");
  std::string base = name;
  // "gfx.ui.icons" becomes "gfx/ui/icons", the stem of all three outputs. outputsOf has to apply
  // the same rule.
  std::replace(base.begin(), base.end(), '.', '/');
  // "content": "fit" packs the frames into the smallest square that holds them.
  const bool fit = src.contains("content") && src["content"] == "fit";
  int W = 0, H = 0;
  if (!fit) std::tie(W, H) = sizeOf(src, "content", label);
  const int pad = src.value("padding", 2);
  const bool trimAll = src.value("trim", false);
  if (!src.contains("frames") || !src["frames"].is_array() || src["frames"].empty())
    throw SourceError(label + ": a sheet needs a list of \"frames\"");
  const json& frames = src["frames"];
  const std::size_t n = frames.size();

  std::set<std::string> names;
  int numbered = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const json& f = frames[i];
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || f["name"].get<std::string>().empty())
      throw SourceError(label + ": frame " + std::to_string(i + 1) + " of the list has no name");
    std::string fname = f["name"].get<std::string>();
    if (!names.insert(fname).second) throw SourceError(label + ": the frame name \"" + fname + "\" stands twice");
    if (f.contains("number")) ++numbered;
  }

  // Frame numbers: given per frame, else by the order the source asks for.
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  const std::string orderRule = src.value("order", std::string("listed"));
  // Explicit numbers take precedence, and "order" is then not looked at.
  if (numbered > 0) {
    if (numbered != static_cast<int>(n)) throw SourceError(label + ": either every frame has a \"number\" or none");
    std::vector<int> taken(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const json& num = frames[i]["number"];
      // Anything but an integer becomes 0 and fails the range test.
      int k = num.is_number_integer() ? num.get<int>() : 0;
      if (k < 1 || k > static_cast<int>(n))
        throw SourceError(label + ": frame \"" + frames[i]["name"].get<std::string>() + "\" has number " + num.dump() +
                          ", out of range 1.." + std::to_string(n));
      if (taken[k]++) throw SourceError(label + ": frame number " + std::to_string(k) + " is given twice");
      // Numbers count from 1. Frames numbered 3, 1, 2 give the order 1, 2, 0, and since all n
      // numbers are distinct, every slot is overwritten.
      order[k - 1] = i;
    }
  } else if (orderRule == "name") {
    // Compares plain strings, so "icon10" comes before "icon2". Names are unique by now, which
    // leaves no ties.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return frames[a]["name"].get<std::string>() < frames[b]["name"].get<std::string>();
    });
  } else if (orderRule != "listed") {
    throw SourceError(label + ": \"order\" is \"listed\" or \"name\"");
  }

  // One rendered frame. Both surfaces hold the full frame; trimming only narrows `keep`, and the
  // cut happens when the atlas is composed.
  struct Drawn {
    Surface one, two;
    Rect keep;  // the part stored, in base pixels of the untrimmed frame
    int w, h;
    bool trimmed;
  };
  std::vector<Drawn> drawn(n);
  for (std::size_t i = 0; i < n; ++i) {
    const json& f = frames[i];
    std::string flabel = label + ": frame \"" + f["name"].get<std::string>() + "\"";
    auto [w, h] = sizeOf(f, "size", flabel);
    Drawn d{render(ctx, f, w, h, 1, flabel), render(ctx, f, w, h, 2, flabel), {0, 0, w, h}, w, h, f.value("trim", trimAll)};
    if (f.contains("keep")) {
      // A trimmed frame whose stored part is given: every drawn pixel must lie inside it.
      const json& k = f["keep"];
      if (!k.is_array() || k.size() != 4) throw SourceError(flabel + ": \"keep\" is [x, y, width, height]");
      Rect box = visibleBox(d.one.get());
      d.keep = {k[0].get<int>(), k[1].get<int>(), k[2].get<int>(), k[3].get<int>()};
      // A "keep" rectangle marks the frame as trimmed whatever "trim" says, so its offset reaches
      // the description.
      d.trimmed = true;
      // A frame that draws nothing is refused as well, and so is a "keep" reaching beyond the
      // frame.
      if (box.w == 0 || box.x < d.keep.x || box.y < d.keep.y || box.x + box.w > d.keep.x + d.keep.w ||
          box.y + box.h > d.keep.y + d.keep.h || !d.keep.inside(w, h))
        throw SourceError(flabel + " draws outside its \"keep\" rectangle: it draws " + std::to_string(box.w) + " x " +
                          std::to_string(box.h) + " at " + std::to_string(box.x) + ", " + std::to_string(box.y));
    } else if (d.trimmed) {
      d.keep = storedPart(visibleBox(d.one.get()), visibleBox(d.two.get()));
      if (d.keep.w == 0) throw SourceError(flabel + " is trimmed but draws nothing");
    }
    drawn[i] = std::move(d);
  }

  if (fit) {
    for (const json& f : frames)
      if (f.contains("rect")) throw SourceError(label + ": a sheet whose content is \"fit\" places no frame by \"rect\"");
    std::vector<std::pair<int, int>> all;
    for (const Drawn& d : drawn) all.push_back({d.keep.w, d.keep.h});
    // Uses the stored sizes, which are known only after drawing and trimming. For this reason W
    // and H stay 0 until here.
    W = H = fittedSide(all, pad);
  }
  std::vector<std::optional<Rect>> place(n);
  Packer packer(W, H, pad);
  std::vector<Rect> fixed;
  for (std::size_t i = 0; i < n; ++i) {
    const json& f = frames[i];
    if (!f.contains("rect")) continue;
    std::string fname = f["name"].get<std::string>();
    const json& r = f["rect"];
    if (!r.is_array() || r.size() != 4) throw SourceError(label + ": frame \"" + fname + "\": \"rect\" is [x, y, width, height]");
    Rect rect{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    // Automatic trimming takes its size from the drawn pixels, so only an explicit "keep" can
    // promise a size that matches a fixed rect.
    if (drawn[i].trimmed && !f.contains("keep"))
      throw SourceError(label + ": frame \"" + fname + "\" has a fixed rect and is trimmed without a \"keep\" rectangle");
    // The rect is compared with the stored part: a 64 x 64 frame with a "keep" of 40 x 30 needs a
    // 40 x 30 rect.
    if (rect.w != drawn[i].keep.w || rect.h != drawn[i].keep.h)
      throw SourceError(label + ": frame \"" + fname + "\": its rect and its size differ");
    if (!rect.inside(W, H))
      throw SourceError(label + ": frame \"" + fname + "\" lies outside the " + std::to_string(W) + " x " + std::to_string(H) + " atlas");
    for (std::size_t j = 0; j < n; ++j)
      if (place[j] && place[j]->overlaps(rect))
        throw SourceError(label + ": frames \"" + fname + "\" and \"" + frames[j]["name"].get<std::string>() + "\" overlap");
    place[i] = rect;
    // Fixed frames are all reserved before any loose frame is packed, so the packer can work
    // around them.
    packer.reserve(rect);
  }
  // Entry k of `sizes`, and later of `packed`, belongs to frame loose[k].
  std::vector<std::size_t> loose;
  std::vector<std::pair<int, int>> sizes;
  for (std::size_t i = 0; i < n; ++i)
    if (!place[i]) {
      loose.push_back(i);
      sizes.push_back({drawn[i].keep.w, drawn[i].keep.h});
    }
  auto packed = packer.pack(sizes);
  std::string missing;
  // Collects every frame left over, so one message names them all.
  for (std::size_t k = 0; k < loose.size(); ++k) {
    if (packed[k])
      place[loose[k]] = packed[k];
    else
      missing += (missing.empty() ? "\"" : ", \"") + frames[loose[k]]["name"].get<std::string>() + "\"";
  }
  if (!missing.empty())
    throw SourceError(label + ": frames " + missing + " do not fit in the " + std::to_string(W) + " x " + std::to_string(H) +
                      " atlas with padding " + std::to_string(pad));

  Built b;
  Surface one(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H));
  Surface two(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W * 2, H * 2));
  cairo_t* c1 = cairo_create(one.get());
  cairo_t* c2 = cairo_create(two.get());
  std::vector<PlacedFrame> placed;
  // Following `order` puts frame number k at position k - 1 of the description, whatever its place
  // in the atlas.
  for (std::size_t k : order) {
    const Drawn& d = drawn[k];
    const Rect& at = *place[k];
    blit(c1, d.one.get(), d.keep, at.x, at.y);
    blit(c2, d.two.get(), {d.keep.x * 2, d.keep.y * 2, d.keep.w * 2, d.keep.h * 2}, at.x * 2, at.y * 2);
    PlacedFrame pf{frames[k]["name"].get<std::string>(), at, std::nullopt};
    // Combines the offset of the stored part with the size of the whole frame: a part kept from 5,
    // 8 of a 64 x 64 frame gives 5, 8, 64, 64.
    if (d.trimmed) pf.source = Rect{d.keep.x, d.keep.y, d.w, d.h};
    placed.push_back(pf);
  }
  cairo_destroy(c1);
  cairo_destroy(c2);
  b.description = describeSheet(placed, W, H);
  // Parsing the dump again runs the check on the same JSON text that buildGraphics writes.
  checkDescription(json::parse(b.description.dump()), label);
  b.descriptionPath = base + ".json";
  b.pictures.emplace_back(fs::path(base + ".png"), std::move(one));
  b.pictures.emplace_back(fs::path(base + "@2x.png"), std::move(two));
  return b;
}

// "sheet" is tested before "picture", as in outputsOf, so both treat a source holding the two keys
// alike.
Built build(const GfxContext& ctx, const Job& job) {
  if (job.src.contains("sheet")) return buildSheet(ctx, job);
  if (job.src.contains("picture")) return buildPicture(ctx, job);
  throw SourceError(job.label + ": a source names a \"sheet\" or a \"picture\"");
}

// Must name the same files that build produces, since the clash check and the cache test rely on
// this list before anything is drawn.
std::vector<fs::path> outputsOf(const Job& job) {
  std::vector<fs::path> out;
  if (job.src.contains("sheet")) {
    std::string base = job.src["sheet"].get<std::string>();
    std::replace(base.begin(), base.end(), '.', '/');
    out = {base + ".png", base + "@2x.png", base + ".json"};
  } else if (job.src.contains("picture")) {
    fs::path p = job.src["picture"].get<std::string>();
    out.push_back(p);
    if (p.extension() == ".png") out.push_back(twinPath(p));
  }
  return out;
}

}  // namespace

std::vector<fs::path> listSources(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the job order, and which source a clash
  // message names first, the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

// Expands and draws everything, then drops the results: the cache is not consulted and nothing is
// saved. Paths in messages are relative to the source's own folder.
void checkSourceFile(const GfxContext& ctx, const fs::path& source) {
  for (auto& job : expand(source, source.parent_path(), ctx.res)) {
    resolveSize(job, ctx.res);
    build(ctx, job);
  }
}

GfxSummary buildGraphics(const GfxContext& ctx, const Cache& cache) {
  std::vector<Job> jobs;
  for (const auto& file : listSources(ctx.art / "gfx"))
    for (auto& j : expand(file, ctx.art, ctx.res)) {
      resolveSize(j, ctx.res);
      jobs.push_back(std::move(j));
    }

  // Two sources writing one file would silently overwrite each other.
  std::map<fs::path, std::string> owners;
  for (const auto& job : jobs)
    for (const auto& o : outputsOf(job)) {
      // emplace leaves an existing entry alone, so `it` leads to the job that claimed the file
      // first.
      auto [it, fresh] = owners.emplace(o, job.label);
      if (!fresh) throw SourceError(job.label + " and " + it->second + " both write " + o.string());
    }

  std::atomic<int> drawn{0}, unchanged{0};
  std::vector<std::function<void()>> tasks;
  for (const auto& job : jobs) {
    // The tasks hold references to elements of `jobs` and to the two counters, so the vector must
    // not grow from here on and all of them must outlive the run.
    tasks.push_back([&ctx, &cache, &job, &drawn, &unchanged] {
      // Covers the expanded source and both fingerprints; a change in either fingerprint gives
      // every job a new hash.
      std::string hash = hex64(fnv1a(job.src.dump() + ctx.recipes.fingerprint + ctx.toolFingerprint));
      std::vector<fs::path> outputs;
      for (const auto& o : outputsOf(job)) outputs.push_back(ctx.out / o);
      if (cache.fresh("gfx/" + job.key, hash, outputs)) {
        ++unchanged;
        return;
      }
      Built b = build(ctx, job);
      for (auto& [path, surface] : b.pictures) savePicture(surface.get(), ctx.out / path);
      if (!b.descriptionPath.empty()) writeText(ctx.out / b.descriptionPath, b.description.dump() + "\n");
      // Stored only after all files are written, so a job that throws leaves no new hash behind.
      cache.store("gfx/" + job.key, hash);
      ++drawn;
    });
  }
  runParallel(std::move(tasks));
  return {drawn.load(), unchanged.load()};
}

}  // namespace assetgen
