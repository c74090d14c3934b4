#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace pf {

class HeadlessHost;

// The line protocol of the headless host: one command a line on `in`, one answer a line on `out`.
// `extra` answers commands the platform does not know (the app adds "audio"); it returns false for
// an unknown command.
int runControl(HeadlessHost& host, std::istream& in, std::ostream& out,
               const std::function<bool(const std::string& cmd, std::istream& args, std::ostream& out)>& extra = {});

}  // namespace pf
