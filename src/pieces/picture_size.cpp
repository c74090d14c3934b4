#include "pieces/picture_size.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/engine.h"
#include "platform/log.h"

namespace pieces {

namespace {

uint32_t bigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::optional<PictureSize> readPngHeader(const std::string& fullPath) {
  // Signature, then the IHDR chunk whose first fields are the width and the height.
  std::array<unsigned char, 24> head{};
  std::ifstream in(fullPath, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  uint32_t w = bigEndian(head.data() + 16), h = bigEndian(head.data() + 20);
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
  return PictureSize{int(w), int(h)};
}

}  // namespace

std::optional<PictureSize> pictureSize(const std::string& path) {
  pf::Engine* engine = pf::Engine::current();
  if (!engine) return std::nullopt;
  std::string full = engine->display().resourcePath(path);
  // A file that could not be read is remembered too, so that it is reported once.
  static std::map<std::string, std::optional<PictureSize>> known;
  if (auto it = known.find(full); it != known.end()) return it->second;
  auto size = readPngHeader(full);
  if (!size) pf::log("cannot read the size of the picture " + path);
  known.emplace(full, size);
  return size;
}

}  // namespace pieces
