/*
 * Loads what the letters game plays from two resource files, its step sequence and its letter
 * table, and finds a step's place in that sequence. Decoding the letters is all or nothing: one
 * bad row empties the whole result, while a sequence that cannot be loaded still leaves the
 * letters in place.
 */
#include "views/letters_table.h"

#include "platform/engine.h"
#include "platform/file_system.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace views {

namespace {

constexpr const char* kFile = "data/letters.json";

}  // namespace

LettersTable LettersTable::load() {
  LettersTable t;
  pf::Engine* e = pf::Engine::current();
  if (!e || !e->services() || !e->services()->files) return t;
  auto text = e->services()->files->read(pf::Folder::Resources, kFile);
  auto data = text ? pf::decodeJson(*text) : std::nullopt;
  if (!data || !data->is_object()) {
    pf::log(std::string("letters: cannot read ") + kFile);
    return t;
  }
  if (auto seq = loadLevelSequence(kSequenceName)) {
    t.sequence = *seq;
    // Derived from the steps just stored, so the two lists stay in agreement.
    t.levelSequence = placeNames(t.sequence);
  }
  try {
    // at() throws on a missing key or index and get() on a wrong type, so the single catch below
    // covers each field of a row.
    for (const auto& [key, row] : data->at("letters").items()) {
      LetterEntry entry;
      for (const auto& p : row.at("pieces"))
        entry.pieces.push_back({p.at("name").get<std::string>(), {p.at("dest").at(0).get<double>(), p.at("dest").at(1).get<double>()}});
      const auto& pic = row.at("picture");
      entry.picture = {pic.at("name").get<std::string>(), pic.at("width").get<double>(), pic.at("height").get<double>()};
      entry.word = row.at("word").get<std::string>();
      const auto& c = row.at("initialColor");
      entry.initialColor = {c.at("r").get<uint8_t>(), c.at("g").get<uint8_t>(), c.at("b").get<uint8_t>(), 255};
      t.letters[key] = std::move(entry);
    }
  } catch (const pf::Json::exception& ex) {
    pf::log(std::string("letters: ") + kFile + ": " + ex.what());
    // A fresh table, not `t`, which already holds the sequence and the rows decoded before the bad
    // one.
    return {};
  }
  return t;
}

int LettersTable::positionOf(const std::string& step) const {
  // A step that occurs twice gives its first place.
  for (size_t i = 0; i < levelSequence.size(); ++i)
    if (levelSequence[i] == step) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace views
