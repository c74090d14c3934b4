#pragma once
#include <vector>

#include "instruments.h"

// Each instrument's voice: one note, from its start until it has died away.
namespace assetgen::voices {

using Voice = std::vector<float>;

// General purpose: the theme and the games' effects.
Voice bell(const Note& n);
Voice marimba(const Note& n);
Voice pluck(const Note& n);
Voice brass(const Note& n);
Voice pad(const Note& n);
Voice bass(const Note& n);
Voice sweep(const Note& n);
Voice kick(const Note& n);
Voice snare(const Note& n);
Voice hat(const Note& n);
Voice splash(const Note& n);

// The music game's instruments.
Voice violin(const Note& n);
Voice cello(const Note& n);
Voice flute(const Note& n);
Voice bagpipes(const Note& n);
Voice trumpet(const Note& n);
Voice frenchhorn(const Note& n);
Voice bongo(const Note& n);
Voice tabla(const Note& n);
Voice tom(const Note& n);
Voice cymbal(const Note& n);
Voice sitar(const Note& n);
Voice banjo(const Note& n);
Voice guitar(const Note& n);
Voice piano(const Note& n);
Voice organ(const Note& n);
Voice xylophone(const Note& n);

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
