/*
 * Writes the recording audio service's log as a single JSON array line, picking each entry's
 * fields by its operation name.
 */
#include "launch/control_audio.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"

namespace shell {

void answerAudioCommand(pf::HeadlessHost& host, std::ostream& out) {
  // Null when there is no audio service or it is of another type; both end in the error line.
  auto* audio = dynamic_cast<pf::RecordingAudioService*>(host.services().audio.get());
  if (!audio) {
    out << "error the host keeps no audio log\n";
    return;
  }
  // Each entry carries only what its call is about.
  nlohmann::json log = nlohmann::json::array();
  for (const pf::AudioLogEntry& e : audio->log()) {
    nlohmann::json j{{"t", e.timeMs}, {"op", e.op}};
    if (e.op == "reserve") {
      // A reserve's number goes out under the key channels, not channel as for the other
      // operations.
      j["channels"] = e.channel;
    } else if (e.op == "play") {
      j["path"] = e.path;
      j["channel"] = e.channel;
      j["volume"] = e.volume;
      j["loops"] = e.loops;
      j["fadeIn"] = e.fadeInMs;
    } else if (e.op == "volume") {
      j["channel"] = e.channel;
      j["volume"] = e.volume;
    } else if (e.op == "stop" || e.op == "pause" || e.op == "resume" || e.op == "end") {
      j["channel"] = e.channel;
      j["path"] = e.path;
    } else {  // load, loadStream, free, refused
      j["path"] = e.path;
    }
    log.push_back(std::move(j));
  }
  // Without an indent argument dump adds no line breaks, and an empty log gives [].
  out << log.dump() << "\n";
}

}  // namespace shell
