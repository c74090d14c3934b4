#pragma once
#include <cstdint>
#include <functional>

namespace pf {

// Whose a registration is. Every timer, transition, audio completion notice and screen-wide, per-frame
// or key listener belongs to the scope whose code runs when it is made, and its callback runs in that
// scope again, so that what a callback registers belongs to the same owner. The scene manager gives
// each entry of a scene, and each opening of an overlay, a scope of its own, runs the scene's handlers
// and the touches of its view in it, and ends it as the scene starts leaving: from then on nothing of
// the scope runs, the engine drops what it holds, and what would be registered in it is refused.
using ScopeId = uint64_t;
// Start-up's, and code's that asks for it: it lives as long as the app.
constexpr ScopeId kAppScope = 0;

ScopeId currentScope();
bool scopeLive(ScopeId s);
// A new live scope; numbers are never used twice in a process.
ScopeId openScope();
// Marks the scope ended; Engine::endScope also drops what the engine holds of it.
void closeScope(ScopeId s);

// The code that runs while it lives runs in the scope.
class InScope {
 public:
  explicit InScope(ScopeId s);
  ~InScope();
  InScope(const InScope&) = delete;
  InScope& operator=(const InScope&) = delete;

 private:
  ScopeId saved_;
};

// The function, made to run later in the scope current now; once that scope has ended it does nothing.
std::function<void()> inCurrentScope(std::function<void()> fn);

}  // namespace pf
