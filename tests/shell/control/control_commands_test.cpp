/*
 * Holds the control commands to their documentation and the audio answer to the recorded log. The
 * command table is read from the protocol document, each usage is turned into a runnable line, and
 * the line is sent to the real app through the same answering function the program uses. A command
 * added to the table is thus tested without a change here, provided its placeholders have sample
 * values. The audio case compares the JSON answer with the log entry by entry, then checks that
 * later calls are appended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/headless/recording_audio_service.h"
#include "launch/app_launch.h"
#include "shell/sound/sound_module.h"
#include "support/app_fixture.h"

namespace {

struct DocumentedCommand {
  std::string usage;   // as the table writes it, e.g. "touch ID began|moved|ended|cancelled X Y"
  std::string answer;  // the table's answer column
};

// The rows of the command table in docs/control-protocol.md.
std::vector<DocumentedCommand> documentedCommands() {
  std::ifstream in(std::string(LL_SOURCE_DIR) + "/docs/control-protocol.md");
  std::vector<DocumentedCommand> rows;
  // Only rows whose first cell is in backticks match, so headings and other text are passed over.
  // A bar inside a usage is written with a backslash in the table, which is taken off below.
  static const std::regex row(R"(^\| `((?:[^`])+)` \| (.*) \|\s*$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    std::string usage = std::regex_replace(m[1].str(), std::regex(R"(\\\|)"), "|");
    rows.push_back({usage, m[2].str()});
  }
  return rows;
}

// A line that runs the documented command: placeholders get sample values, alternatives their first.
std::string sampleLine(const std::string& usage, const std::string& shotFile) {
  static const std::map<std::string, std::string> kSamples{
      {"MS", "100"}, {"ID", "1"},    {"X", "240"},  {"Y", "160"},  {"X0", "240"}, {"Y0", "160"},
      {"X1", "250"}, {"Y1", "170"},  {"NAME", "back"}, {"TEXT", "7"}, {"FILE", shotFile}};
  std::istringstream words(usage);
  std::string line, w;
  while (words >> w) {
    // The usage "touch ID began|moved|ended|cancelled X Y" becomes "touch 1 began 240 160". Words
    // that are neither alternatives nor capitals stay as they are.
    if (auto bar = w.find('|'); bar != std::string::npos) w = w.substr(0, bar);
    else if (std::regex_match(w, std::regex("[A-Z][A-Z0-9]*"))) {
      auto it = kSamples.find(w);
      // A new placeholder in the document fails here until it gets a sample value.
      EXPECT_NE(it, kSamples.end()) << "no sample value for " << w << " in `" << usage << "`";
      if (it != kSamples.end()) w = it->second;
    }
    line += (line.empty() ? "" : " ") + w;
  }
  return line;
}

// The real app, with its commands answered as the program answers them.
class ControlCommandsTest : public apptest::AppFixture {
 protected:
  void SetUp() override { start({.device = "iphone4", .seed = 5}); }
  // The answer to one line.
  std::string run(const std::string& line) {
    std::istringstream in(line + "\n");
    std::ostringstream out;
    pf::runControl(host(), in, out, [this](const std::string& cmd, std::istream& args, std::ostream& o) {
      return shell::answerControl(host(), cmd, args, o);
    });
    return out.str();
  }
};

TEST_F(ControlCommandsTest, EveryDocumentedCommandIsAnsweredAndJsonAnswersDecode) {
  std::vector<DocumentedCommand> rows = documentedCommands();
  // An unreadable document gives no rows, and the loop below would then pass without testing
  // anything.
  ASSERT_GE(rows.size(), 10u) << "the command table of docs/control-protocol.md was not found";
  run("advance 600");
  for (const DocumentedCommand& c : rows) {
    std::string line = sampleLine(c.usage, documents() / "shot.png");
    SCOPED_TRACE(line);
    std::string answer = run(line);
    ASSERT_FALSE(answer.empty());
    // The first line break must also be the last character, so the answer is exactly one line.
    EXPECT_EQ(answer.find('\n'), answer.size() - 1) << "one line: " << answer;
    EXPECT_NE(answer.rfind("error", 0), 0u) << answer;
    if (c.answer.find("JSON") != std::string::npos || c.answer.rfind("`{", 0) == 0) {
      EXPECT_TRUE(nlohmann::json::accept(answer)) << answer;
    }
  }
}

TEST_F(ControlCommandsTest, EveryDocumentedCommandRefusesAWordTooMany) {
  for (const DocumentedCommand& c : documentedCommands()) {
    if (c.usage.rfind("type ", 0) == 0) continue;  // its text is the rest of the line
    std::string line = sampleLine(c.usage, documents() / "shot.png") + " 7";
    SCOPED_TRACE(line);
    // The refusal must quote the usage exactly as the table has it, so the program and the
    // document cannot drift apart.
    EXPECT_EQ(run(line), "error usage: " + c.usage + "\n");
  }
}

TEST_F(ControlCommandsTest, AudioAnswersTheWholeLogInOrderWithEachCallsDetails) {
  run("advance 600");
  nlohmann::json first = nlohmann::json::parse(run("audio"));
  const auto& log = audioLog();
  // Equal sizes make it valid to index both by the same i.
  ASSERT_EQ(first.size(), log.size());
  ASSERT_FALSE(log.empty());
  bool themePlayed = false;
  for (size_t i = 0; i < log.size(); ++i) {
    const nlohmann::json& e = first[i];
    EXPECT_EQ(e["op"], log[i].op) << i;
    EXPECT_EQ(e["t"], log[i].timeMs) << i;
    if (log[i].op == "play") {
      EXPECT_EQ(e["path"], log[i].path);
      EXPECT_EQ(e["channel"], log[i].channel);
      EXPECT_EQ(e["loops"], log[i].loops);
      EXPECT_EQ(e["fadeIn"], log[i].fadeInMs);
      EXPECT_EQ(e["volume"], log[i].volume);
      themePlayed = themePlayed || (log[i].channel == 1 && log[i].loops == -1);
    }
    if (log[i].op == "load" || log[i].op == "loadStream" || log[i].op == "free") { EXPECT_EQ(e["path"], log[i].path); }
  }
  EXPECT_TRUE(themePlayed) << first.dump();

  // Later calls come after the earlier ones; the log is not emptied by asking.
  shell::loadSoundModule().mainTheme.stop();
  nlohmann::json second = nlohmann::json::parse(run("audio"));
  // Being longer also makes it valid to cut the first answer's length from the second.
  ASSERT_GT(second.size(), first.size());
  EXPECT_EQ(nlohmann::json(std::vector<nlohmann::json>(second.begin(), second.begin() + first.size())), first);
  bool stopped = false;
  // Looks only at the entries added since the first answer, so an earlier stop does not count.
  for (size_t i = first.size(); i < second.size(); ++i)
    stopped = stopped || (second[i]["op"] == "stop" && second[i]["channel"] == 1);
  EXPECT_TRUE(stopped) << second.dump();
}

}  // namespace
