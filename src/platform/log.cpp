/*
 * Writes each line to standard error first, then hands it to the sink, if one is set.
 */
#include "platform/log.h"

#include <cstdio>

namespace pf {

namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void log(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (sink()) sink()(line);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

}  // namespace pf
