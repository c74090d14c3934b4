/*
 * Turns the packaged picture table into lists of path and size keyed by colour, and answers
 * look-ups by colour and number. Loading checks only that a record has its fields in the right
 * types; the look-up turns down an empty path or a size that is not positive. A caller therefore
 * gets a picture with a path and a real size, or nullptr.
 */
#include "views/color_pictures.h"

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"

namespace views {

ColorPictures ColorPictures::load() {
  ColorPictures pictures;
  pf::Engine* e = pf::Engine::current();
  if (!e || !e->services() || !e->services()->files) return pictures;
  std::optional<std::string> text = e->services()->files->read(pf::Folder::Resources, kFile);
  std::optional<pf::Json> table = text ? pf::decodeJson(*text) : std::nullopt;
  if (!table || !table->is_object()) {
    pf::log(std::string("colors: no picture table in ") + kFile);
    return pictures;
  }
  for (const auto& [colour, records] : table->items()) {
    // A colour whose value is not a list is left out altogether, so colours() does not name it.
    if (!records.is_array()) continue;
    std::vector<ColorPicture> list;
    for (const auto& r : records) {
      // A record that is not whole stays empty, so its picture is skipped and the others still show.
      ColorPicture p;
      if (r.is_object() && r.contains("path") && r["path"].is_string() && r.contains("width") &&
          r["width"].is_number() && r.contains("height") && r["height"].is_number())
        p = {r["path"].get<std::string>(), r["width"].get<double>(), r["height"].get<double>()};
      // Pushed even when empty, because a picture's number is its place in the list: without the
      // blank, a broken record 2 would make picture 3 answer as number 2.
      list.push_back(p);
    }
    pictures.table_[colour] = std::move(list);
  }
  return pictures;
}

std::vector<std::string> ColorPictures::colours() const {
  std::vector<std::string> out;
  for (const auto& [colour, pictures] : table_) out.push_back(colour);
  return out;
}

const ColorPicture* ColorPictures::find(std::string_view colour, int number) const {
  auto it = table_.find(colour);
  if (it == table_.end() || number < 1 || number > static_cast<int>(it->second.size())) return nullptr;
  // The result points into table_, so it is good only while this object lives unchanged.
  const ColorPicture& p = it->second[size_t(number - 1)];
  return p.path.empty() || p.width <= 0 || p.height <= 0 ? nullptr : &p;
}

}  // namespace views
