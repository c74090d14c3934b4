#pragma once
#include <iosfwd>

namespace pf {
class HeadlessHost;
}

namespace shell {

// The control protocol's `audio`: the host's audio log as one JSON line, every call in order.
void answerAudioCommand(pf::HeadlessHost& host, std::ostream& out);

}  // namespace shell
