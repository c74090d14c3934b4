#pragma once
#include <array>
#include <string>

namespace shell {
inline namespace sound {

class SoundContext;

// The shapes game: one of four sets at a time fills six fixed slots
// ("shapeGo", "shapesGo", "shape", "first", "second", "third").
class ShapesSounds {
 public:
  explicit ShapesSounds(SoundContext& ctx);
  ShapesSounds(const ShapesSounds&) = delete;
  ShapesSounds& operator=(const ShapesSounds&) = delete;

  class Set {
   public:
    // Disposes another set's clips first ("content not unloaded!"); a set already loaded loads nothing.
    void load();
    bool loaded = false;

   private:
    friend class ShapesSounds;
    ShapesSounds* group_ = nullptr;
    // The catalogue key of each slot, in slot order; empty for none.
    std::array<const char*, 6> keys_{};
  };
  Set circle, triangle, square, mix;

  void play(const std::string& slot);
  void dispose();

 private:
  void loadSet(Set& set);
  bool anySlotHolds() const;

  SoundContext& ctx_;
};

}  // namespace sound
}  // namespace shell
