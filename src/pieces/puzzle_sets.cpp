/*
 * Turns the level's JSON into fixed sets and category pools, and picks the set for a step's key.
 * The loader reads and decodes the file, and the parser then refuses all of it at the first broken
 * entry, so a caller holds complete data or none. A fixed set is handed out as stored. A pool is
 * drawn afresh on every choice and returned as the set itself, so the pointer from an earlier draw
 * shows the newest items.
 */
#include "pieces/puzzle_sets.h"

#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/app_state.h"

namespace pieces {

namespace {

// Appends to out as it goes, so items before a bad one stay there; the caller gives up the whole
// parse on false.
bool readItems(const pf::Json& list, const std::string& folder, std::vector<PuzzleItem>& out, std::string& why) {
  if (!list.is_array()) {
    why = "a list of items is not a list";
    return false;
  }
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("file") ||
        !item["file"].is_string()) {
      why = "an item lacks its name or file";
      return false;
    }
    out.push_back({folder + item["file"].get<std::string>(), item["name"].get<std::string>()});
  }
  return true;
}

// A missing key and a value of another type both give an empty string, so one empty test in
// fromJson covers them.
std::string text(const pf::Json& o, const char* key) {
  return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

}  // namespace

std::optional<PuzzleSets> PuzzleSets::fromJson(const pf::Json& data, std::string* error) {
  std::string why;
  auto fail = [&](std::string reason) -> std::optional<PuzzleSets> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (!data.is_object() || !data.contains("categories") || !data["categories"].is_array())
    return fail("no list of categories");
  PuzzleSets out;
  for (const auto& c : data["categories"]) {
    if (!c.is_object()) return fail("a category is not an object");
    std::string category = text(c, "category"), folder = text(c, "folder"), back = text(c, "returnScene");
    shell::GameProgress* matter = shell::app().findProgress(text(c, "matter"));
    // The folder is not tested: when it is empty, the item files are used as they stand.
    if (category.empty() || back.empty() || !matter) return fail("category \"" + category + "\" is incomplete");
    PuzzlePool pool;
    pool.matter = matter;
    pool.returnScene = back;
    pool.category = category;
    if (!c.contains("pool") || !readItems(c["pool"], folder, pool.items, why)) return fail(category + ": " + why);
    // drawThree reads the last three places, so a smaller pool would be indexed before its start.
    if (pool.items.size() < 3) return fail(category + ": a pool needs three items at least");
    if (c.contains("sets")) {
      if (!c["sets"].is_object()) return fail(category + ": sets is not an object");
      for (const auto& [key, list] : c["sets"].items()) {
        std::vector<PuzzleItem> items;
        if (!readItems(list, folder, items, why)) return fail(key + ": " + why);
        if (items.size() != 3) return fail(key + ": a set holds three items");
        // Fixed sets of all categories share one map, so a repeated key keeps the later set.
        out.fixed_[key] = PuzzleSet{items[0], items[1], items[2], matter, back, category};
      }
    }
    out.pools_[category] = std::move(pool);
  }
  return out;
}

std::optional<PuzzleSets> PuzzleSets::load() {
  pf::Engine* engine = pf::Engine::current();
  pf::FileSystem* files = engine && engine->services() ? engine->services()->files.get() : nullptr;
  std::optional<std::string> body = files ? files->read(pf::Folder::Resources, kFile) : std::nullopt;
  if (!body) {
    pf::log(std::string("tiles level: cannot read ") + kFile);
    return std::nullopt;
  }
  std::string why;
  std::optional<pf::Json> data = pf::decodeJson(*body, &why);
  std::optional<PuzzleSets> sets = data ? fromJson(*data, &why) : std::nullopt;
  // why comes from whichever step failed, the decoding or the form check.
  if (!sets) pf::log(std::string("tiles level: refused ") + kFile + ": " + why);
  return sets;
}

const PuzzleSet* PuzzleSets::fixedSet(const std::string& key) const {
  auto it = fixed_.find(key);
  return it == fixed_.end() ? nullptr : &it->second;
}

PuzzlePool* PuzzleSets::pool(const std::string& category) {
  auto it = pools_.find(category);
  return it == pools_.end() ? nullptr : &it->second;
}

// "animalF" draws from the pool "animal". A key ending in F is looked up among the pools only,
// never among the fixed sets.
const PuzzleSet* PuzzleSets::choose(const std::string& key) {
  if (!key.empty() && key.back() == 'F') {
    if (PuzzlePool* p = pool(key.substr(0, key.size() - 1))) {
      drawThree(*p);
      return p;
    }
    return nullptr;
  }
  return fixedSet(key);
}

void drawThree(PuzzlePool& pool) {
  int n = static_cast<int>(pool.items.size());
  for (int i = 0; i < 3; ++i) {
    // With 5 items the ranges are 1..5, 1..4 and 1..3. Each drawn item moves behind the next
    // range, so it cannot come up twice.
    int r = pf::random().range(1, n - i);
    std::swap(pool.items[size_t(r - 1)], pool.items[size_t(n - i - 1)]);
  }
  pool.a = pool.items[size_t(n - 1)];
  pool.b = pool.items[size_t(n - 2)];
  pool.c = pool.items[size_t(n - 3)];
}

}  // namespace pieces
