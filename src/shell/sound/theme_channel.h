#pragma once

namespace shell {
inline namespace sound {

// Reserved when the module loads: no play without a named channel takes it.
constexpr int kThemeChannel = 1;

}  // namespace sound
}  // namespace shell
