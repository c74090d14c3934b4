/*
 * Keeps which scope the running code belongs to and which scopes are live, in one state shared by
 * the whole process.
 */
#include "platform/scope.h"

#include <unordered_set>

namespace pf {

namespace {
struct Scopes {
  ScopeId current = kAppScope;
  ScopeId next = 1;
  std::unordered_set<ScopeId> live;
};
Scopes& scopes() {
  static Scopes s;
  return s;
}
}  // namespace

ScopeId currentScope() { return scopes().current; }

// kAppScope is never in the live set, so closing it changes nothing.
bool scopeLive(ScopeId s) { return s == kAppScope || scopes().live.count(s) != 0; }

ScopeId openScope() {
  ScopeId s = scopes().next++;
  scopes().live.insert(s);
  return s;
}

void closeScope(ScopeId s) { scopes().live.erase(s); }

InScope::InScope(ScopeId s) : saved_(scopes().current) { scopes().current = s; }

InScope::~InScope() { scopes().current = saved_; }

std::function<void()> inCurrentScope(std::function<void()> fn) {
  if (!fn) return {};
  // Liveness is checked at each call, not here.
  return [s = currentScope(), fn = std::move(fn)] {
    if (!scopeLive(s)) return;
    InScope in(s);
    fn();
  };
}

}  // namespace pf
