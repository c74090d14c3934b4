/*
 * Counts what is running in the app at one moment and words the difference between two such
 * counts. runningNow asks the engine for its timers, transitions, listeners and touches, then
 * walks the display tree from the stage to count its objects and the transitions they own.
 * leftoversOver takes one count made at rest and a later one, and is pure text work with no engine
 * behind it.
 */
#include "leftovers.h"

#include <functional>

#include "platform/audio_service.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "shell/sound/theme_channel.h"

namespace harness {

Running runningNow(pf::HeadlessHost& host) {
  pf::Engine& e = host.engine();
  Running r;
  r.timers = e.timers().count();
  r.transitions = e.transitions().count();
  r.frameListeners = e.enterFrameCount();
  r.screenListeners = e.input().screenListenerCount();
  r.keyListeners = e.input().keyListenerCount();
  r.touches = e.input().activeTouches();
  size_t onStage = 0;
  std::function<void(const pf::ObjectPtr&)> walk = [&](const pf::ObjectPtr& o) {
    ++r.stageObjects;
    onStage += e.transitions().countFor(o.get());
    if (auto* g = dynamic_cast<pf::Group*>(o.get()))
      for (const pf::ObjectPtr& child : g->children()) walk(child);
  };
  walk(e.stage());
  // The smaller of the two is taken away so that the unsigned result cannot wrap below zero: 5
  // transitions with 3 found on the stage leave 2, and 3 with 5 found leave 0.
  r.transitionsOffStage = r.transitions - std::min(r.transitions, onStage);
  // With any other audio service the cast gives null and the clips stay empty.
  if (auto* audio = dynamic_cast<pf::RecordingAudioService*>(host.services().audio.get()))
    for (int ch = 1; ch <= pf::AudioService::kChannels; ++ch)
      if (ch != shell::kThemeChannel && !audio->playing(ch).empty())
        r.clips.push_back("channel " + std::to_string(ch) + ": " + audio->playing(ch));
  return r;
}

std::vector<std::string> leftoversOver(const Running& now, const Running& baseline) {
  std::vector<std::string> out;
  auto more = [&](const char* what, size_t n, size_t base) {
    // The test comes before the unsigned subtraction; having fewer than the baseline is no
    // leftover and adds no line.
    if (n > base) out.push_back(std::to_string(n - base) + " " + what + " more than on a fresh menu");
  };
  more("timers", now.timers, baseline.timers);
  more("transitions", now.transitions, baseline.transitions);
  more("per-frame listeners", now.frameListeners, baseline.frameListeners);
  more("screen-wide touch listeners", now.screenListeners, baseline.screenListeners);
  more("key listeners", now.keyListeners, baseline.keyListeners);
  more("display objects on the stage", now.stageObjects, baseline.stageObjects);
  // From here on the baseline is not consulted: off-stage transitions, touches and clips are
  // reported even if they were there before.
  if (now.transitionsOffStage)
    out.push_back(std::to_string(now.transitionsOffStage) + " transitions on objects off the stage");
  if (now.touches) out.push_back(std::to_string(now.touches) + " touches still down");
  for (const std::string& clip : now.clips) out.push_back("still playing on " + clip);
  return out;
}

}  // namespace harness
