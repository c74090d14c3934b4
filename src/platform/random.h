#pragma once
#include <cstdint>
#include <random>

namespace pf {

// The app's one random generator; tests seed it.
class Random {
 public:
  void seed(uint32_t s) { engine_.seed(s); }
  // A whole number in lo..hi, both ends included.
  int range(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
  }
  // A number in [0, 1).
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{5489u};
};

Random& random();

}  // namespace pf
