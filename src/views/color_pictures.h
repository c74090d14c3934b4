#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace views {

// A picture of the colours game at its natural size in content units.
struct ColorPicture {
  std::string path;
  double width = 0, height = 0;
};

// For each colour its five pictures by number (splash, three objects, glow), read from
// "data/colorPictures.json", the table the art generator sizes the pictures by.
class ColorPictures {
 public:
  static constexpr const char* kFile = "data/colorPictures.json";

  // A missing or broken table leaves it empty, with a console line: the game then shows no pictures.
  static ColorPictures load();

  // Picture 1..5 of a colour, or nullptr.
  const ColorPicture* find(std::string_view colour, int number) const;
  bool empty() const { return table_.empty(); }
  // The colours the table has pictures of.
  std::vector<std::string> colours() const;

 private:
  std::map<std::string, std::vector<ColorPicture>, std::less<>> table_;
};

}  // namespace views
