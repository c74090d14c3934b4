#pragma once
#include <vector>

#include "instruments.h"

// Our own instruments' voices: one note, from its start until it has died away.
namespace assetgen::voices {

using Voice = std::vector<float>;

// What the soundfont has no sound for: a glide, water, the tabla, a drawbar organ at its written pitch.
Voice sweep(const Note& n);
Voice splash(const Note& n);
Voice tabla(const Note& n);
Voice organ(const Note& n);

// Vehicles.
Voice engine(const Note& n);
Voice diesel(const Note& n);
Voice horn(const Note& n);
Voice rotor(const Note& n);
Voice roar(const Note& n);
Voice jet(const Note& n);
Voice bikebell(const Note& n);
Voice shipbell(const Note& n);
Voice sonar(const Note& n);

// Animals' calls: the pitch is the voice's (for a purr, its clicks).
Voice catroar(const Note& n);
Voice grunt(const Note& n);
Voice growl(const Note& n);
Voice rasp(const Note& n);
Voice chirp(const Note& n);
Voice purr(const Note& n);
Voice trunk(const Note& n);
Voice hum(const Note& n);
Voice wheeze(const Note& n);
Voice bark(const Note& n);
Voice hoot(const Note& n);
Voice scream(const Note& n);
// Unpitched.
Voice breath(const Note& n);
Voice snort(const Note& n);
Voice hiss(const Note& n);
Voice snap(const Note& n);

}  // namespace assetgen::voices
