#include "platform/stretch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pf {

namespace {
constexpr int kPrecision = 7;  // SDL's bilinear weights: 0..128
constexpr int kOne = 1 << kPrecision;

// For each of the dst samples along one axis: the first of the two source pixels it lies between and
// the second one's weight. Pixel centres map onto pixel centres in 16.16 fixed point; samples before the
// first centre or after the last take the edge pixel whole.
struct Axis {
  std::vector<int> first;
  std::vector<int> weight;
  Axis(int src, int dst, int from, int count) : first(size_t(count)), weight(size_t(count)) {
    const int64_t step = (int64_t(src) << 16) / dst;
    const int64_t start = (int64_t(1) << 15) * src / dst - (int64_t(1) << 15);
    for (int i = 0; i < count; ++i) {
      const int64_t fp = start + int64_t(from + i) * step;
      int k = 0, w = 0;
      if (fp >= 0) {
        k = int(fp >> 16);
        w = int((fp & 0xffff) >> (16 - kPrecision));
        if (k > src - 2) {
          k = std::max(src - 2, 0);
          w = src > 1 ? kOne : 0;
        }
      }
      first[size_t(i)] = k;
      weight[size_t(i)] = w;
    }
  }
};

inline Uint32 lerp(Uint32 a, Uint32 b, int w) {
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const Uint32 ca = a >> shift & 0xff, cb = b >> shift & 0xff;
    out |= ((ca * Uint32(kOne - w) + cb * Uint32(w)) >> kPrecision) << shift;
  }
  return out;
}

// a * alpha / 255, rounded.
inline Uint32 fade(Uint32 a, Uint32 alpha) {
  const Uint32 t = a * alpha + 128;
  return (t + (t >> 8)) >> 8;
}

// A pixel with its alpha faded.
inline Uint32 fadePixel(Uint32 p, Uint8 alpha) { return (p & 0x00ffffff) | fade(p >> 24, alpha) << 24; }

// Per sample of the fast path: the two weights, each repeated for the four channels of its pixel.
struct Lanes {
  std::vector<int16_t> w;
  explicit Lanes(const Axis& xs) : w(xs.weight.size() * 8) {
    for (size_t i = 0; i < xs.weight.size(); ++i)
      for (size_t c = 0; c < 4; ++c) {
        w[8 * i + c] = int16_t(kOne - xs.weight[i]);
        w[8 * i + 4 + c] = int16_t(xs.weight[i]);
      }
  }
};

void rowsPlain(const Uint32* r0, const Uint32* r1, int n, int w, Uint32* out) {
  for (int i = 0; i < n; ++i) out[i] = lerp(r0[i], r1[i], w);
}

// row holds source columns from c0 on.
void columnsPlain(const Uint32* row, int c0, const Axis& xs, const Lanes*, Uint32* out, int n, Uint8 alpha) {
  for (int i = 0; i < n; ++i) {
    const int k = xs.first[size_t(i)] - c0;
    Uint32 p = lerp(row[k], row[k + 1], xs.weight[size_t(i)]);
    if (alpha < 255) p = fadePixel(p, alpha);
    out[i] = p;
  }
}

#if defined(__SSE2__)
void rowsFast(const Uint32* r0, const Uint32* r1, int n, int w, Uint32* out) {
  const __m128i z = _mm_setzero_si128(), w1 = _mm_set1_epi16(short(w)), w0 = _mm_set1_epi16(short(kOne - w));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, z), w0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), w1)),
        kPrecision);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, z), w0), _mm_mullo_epi16(_mm_unpackhi_epi8(b, z), w1)),
        kPrecision);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  rowsPlain(r0 + i, r1 + i, n - i, w, out + i);
}

void columnsFast(const Uint32* row, int c0, const Axis& xs, const Lanes* lanes, Uint32* out, int n, Uint8 alpha) {
  const __m128i z = _mm_setzero_si128();
  // Alpha is the top byte: its lane takes `alpha`, the colours 255, which leaves them as they are.
  const __m128i mul = _mm_set_epi16(alpha, 255, 255, 255, alpha, 255, 255, 255);
  const __m128i half = _mm_set1_epi16(128);
  auto pair = [&](int i) {
    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (xs.first[size_t(i)] - c0)));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes->w.data() + 8 * size_t(i)));
    return _mm_mullo_epi16(_mm_unpacklo_epi8(p, z), w);
  };
  auto faded = [&](__m128i s) {
    if (alpha == 255) return s;
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, mul), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128i m = pair(i), q = pair(i + 1);
    const __m128i s = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m, q), _mm_unpackhi_epi64(m, q)), kPrecision);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(faded(s), z));
  }
  if (i < n) {
    const __m128i m = pair(i);
    const __m128i s = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), kPrecision);
    out[i] = Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(faded(s), z)));
  }
}
#endif

template <typename Row, typename Cols, typename Done>
void stretchWith(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut to, Uint8 alpha,
                 bool lanes, const Row& blendRows, const Cols& blendColumns, const Done& rowDone) {
  if (part.w <= 0 || part.h <= 0 || from.w <= 0 || from.h <= 0 || dw <= 0 || dh <= 0) return;
  const Axis xs(from.w, dw, part.x, part.w), ys(from.h, dh, part.y, part.h);
  std::unique_ptr<Lanes> weights = lanes ? std::make_unique<Lanes>(xs) : nullptr;
  // The source columns the part needs: its first sample's left pixel to its last sample's right one.
  const int c0 = xs.first.front(), c1 = std::min(xs.first.back() + 1, from.w - 1);
  // One row blended between two source rows, with the right edge pixel repeated so that every sample
  // has a right neighbour.
  std::vector<Uint32> row(size_t(c1 - c0 + 2));
  for (int y = 0; y < part.h; ++y) {
    const int k = ys.first[size_t(y)];
    const Uint32* r0 = from.px + size_t(k) * size_t(from.pitch) + c0;
    const Uint32* r1 = k + 1 < from.h ? r0 + from.pitch : r0;
    blendRows(r0, r1, c1 - c0 + 1, ys.weight[size_t(y)], row.data());
    row[size_t(c1 - c0 + 1)] = row[size_t(c1 - c0)];
    blendColumns(row.data(), c0, xs, weights.get(), rowDone.into(to, y), part.w, alpha);
    rowDone.done(to, y, part.w);
  }
}

// Rows written where they go, or into one row that is then laid over what is there.
struct Written {
  Uint32* into(PixelsOut to, int y) const { return to.px + size_t(y) * size_t(to.pitch); }
  void done(PixelsOut, int, int) const {}
};
struct Laid {
  Lay how;
  mutable std::vector<Uint32> row;
  Uint32* into(PixelsOut, int) const { return row.data(); }
  void done(PixelsOut to, int y, int n) const { lay(how, row.data(), to.px + size_t(y) * size_t(to.pitch), n); }
};

void layOnePlain(Lay how, Uint32 s, Uint32& d) {
  const Uint32 a = s >> 24;
  if (how == Lay::Add) {
    Uint32 out = d & 0xff000000;
    for (int shift = 0; shift < 24; shift += 8) {
      const Uint32 c = (s >> shift & 0xff) * a / 255;
      out |= std::min<Uint32>(255, c + (d >> shift & 0xff)) << shift;
    }
    d = out;
    return;
  }
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  // Each channel as (s a) / 256 + (d (255 - a)) / 256, each rounded down, the alpha's s being 255.
  Uint32 out = ((255 * a >> 8) + ((d >> 24) * (255 - a) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((s >> shift & 0xff) * a >> 8) + ((d >> shift & 0xff) * (255 - a) >> 8)) << shift;
  d = out;
}
}  // namespace

void layPlain(Lay how, const Uint32* from, Uint32* onto, int n) {
  for (int i = 0; i < n; ++i) layOnePlain(how, from[i], onto[i]);
}

void lay(Lay how, const Uint32* from, Uint32* onto, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i one = _mm_set1_epi16(1), most = _mm_set1_epi16(255);
  // Each pixel's alpha in the four lanes of its channels.
  auto alphas = [](__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xff), 0xff); };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(onto + i));
    __m128i out;
    if (how == Lay::Add) {
      // Colours times alpha / 255, rounded down; the alpha lane adds nothing.
      auto times = [&](__m128i s16) {
        const __m128i t = _mm_mullo_epi16(s16, alphas(s16));
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        return _mm_andnot_si128(alphaLanes, q);
      };
      out = _mm_adds_epu8(d, _mm_packus_epi16(times(_mm_unpacklo_epi8(s, z)), times(_mm_unpackhi_epi8(s, z))));
    } else {
      auto blend = [&](__m128i s16, __m128i d16) {
        const __m128i a = alphas(s16);
        const __m128i sv = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, most));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(most, a)), 8));
      };
      const __m128i mixed = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z)),
                                             blend(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z)));
      // A clear pixel leaves what is under it, an opaque one replaces it.
      const __m128i a32 = _mm_srli_epi32(s, 24);
      const __m128i clear = _mm_cmpeq_epi32(a32, _mm_setzero_si128());
      const __m128i opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
      out = _mm_or_si128(_mm_and_si128(opaque, s),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + i), out);
  }
#endif
  layPlain(how, from + i, onto + i, n - i);
}

void stretchLinearPlain(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut to, Uint8 alpha) {
  stretchWith(from, dw, dh, part, to, alpha, false, rowsPlain, columnsPlain, Written{});
}

void stretchLinear(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut to, Uint8 alpha) {
#if defined(__SSE2__)
  stretchWith(from, dw, dh, part, to, alpha, true, rowsFast, columnsFast, Written{});
#else
  stretchLinearPlain(from, dw, dh, part, to, alpha);
#endif
}

void stretchOnto(const PixelsView& from, int dw, int dh, const SDL_Rect& part, PixelsOut onto, Uint8 alpha, Lay how) {
  const Laid laid{how, std::vector<Uint32>(size_t(std::max(part.w, 0)))};
#if defined(__SSE2__)
  stretchWith(from, dw, dh, part, onto, alpha, true, rowsFast, columnsFast, laid);
#else
  stretchWith(from, dw, dh, part, onto, alpha, false, rowsPlain, columnsPlain, laid);
#endif
}

void turnInto(const PixelsView& from, const SDL_FPoint at[4], const SDL_FPoint uv[4], PixelsOut to, int w, int h) {
  // A point q of the box is at[0] + s (at[1] - at[0]) + t (at[3] - at[0]); inside for s and t in [0, 1).
  const double ex = at[1].x - at[0].x, ey = at[1].y - at[0].y, fx = at[3].x - at[0].x, fy = at[3].y - at[0].y;
  const double det = ex * fy - ey * fx;
  for (int y = 0; y < h; ++y) std::fill_n(to.px + size_t(y) * size_t(to.pitch), w, 0u);
  if (std::abs(det) < 1e-9 || from.w <= 0 || from.h <= 0) return;
  const double sx = fy / det, sy = -fx / det, tx = -ey / det, ty = ex / det;  // s and t per pixel across, down
  const double du = uv[1].x - uv[0].x, dv = uv[1].y - uv[0].y, eu = uv[3].x - uv[0].x, ev = uv[3].y - uv[0].y;
  for (int y = 0; y < h; ++y) {
    Uint32* out = to.px + size_t(y) * size_t(to.pitch);
    const double qx = 0.5 - at[0].x, qy = y + 0.5 - at[0].y;
    double s = qx * sx + qy * sy, t = qx * tx + qy * ty;
    for (int x = 0; x < w; ++x, s += sx, t += tx) {
      if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
      const double u = (uv[0].x + s * du + t * eu) * from.w, v = (uv[0].y + s * dv + t * ev) * from.h;
      const int px = std::clamp(int(u), 0, from.w - 1), py = std::clamp(int(v), 0, from.h - 1);
      out[x] = from.px[size_t(py) * size_t(from.pitch) + size_t(px)];
    }
  }
}

void fadeInto(const Uint32* from, Uint32* to, size_t n, Uint8 alpha) {
  for (size_t i = 0; i < n; ++i) to[i] = fadePixel(from[i], alpha);
}

}  // namespace pf
