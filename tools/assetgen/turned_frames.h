#pragma once
#include <vector>

#include "painter.h"

namespace assetgen {

// A sheet of one recipe drawn turned and faded in steps, so that an animation that turns and fades it
// is a run of plain copies (the reward burst's stars). The source's "turns" becomes its "frames":
//   "turns": {"use": recipe, "size": [w, h], "s": scale, "turn": [from, to, step], "fades": n, "cone": c}
// Frame "fade K turn T" is the recipe centred in the w x h frame, scaled by s, turned T degrees
// (clockwise on screen) and at alpha K / n, for K in 1..n. With "cone", a frame whose turn lies further
// from upright than c x (K + 1/2) / n degrees, and a step more, is left out: an animation that
// eases the turn and the fade together from a full turn of at most c back to upright and unseen never
// shows it.
// A sheet name holding "{fade}" makes one sheet for each fade step, named with its K: an animation then
// loads the steps one by one as it reaches them, not all at its first frame.
std::vector<json> expandTurnedFrames(const json& src, const std::string& label);

}  // namespace assetgen
