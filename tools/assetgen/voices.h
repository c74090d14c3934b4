#pragma once
#include <vector>

#include "instruments.h"

// Our own instruments' voices: one note, from its start until it has died away.
namespace assetgen::voices {

using Voice = std::vector<float>;

// What the soundfont has no sound for: a glide, water, the tabla.
Voice sweep(const Note& n);
Voice splash(const Note& n);
Voice tabla(const Note& n);

// Vehicles.
Voice engine(const Note& n);
Voice horn(const Note& n);
Voice rotor(const Note& n);
Voice roar(const Note& n);
Voice jet(const Note& n);
Voice bikebell(const Note& n);
Voice shipbell(const Note& n);
Voice sonar(const Note& n);

}  // namespace assetgen::voices
