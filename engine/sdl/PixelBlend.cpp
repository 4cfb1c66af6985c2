/*
 * Draws rows of ARGB pixels over a destination buffer in either of two roundings. BlendPixels
 * picks the arithmetic and BlendRow works through each row, with SSE2 in groups of four where it
 * is available and with BlendOne for the rest, so the vector and scalar paths have to agree bit
 * for bit. PixelRuns::Of scans a picture once, after which the second BlendPixels can skip or copy
 * whole stretches and hand BlendRow only the mixed ones. No state is kept between calls; buffers
 * and runs belong to the caller.
 */
#include "engine/sdl/PixelBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

namespace {

template <BlendMath M>
inline uint32_t BlendOne(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, na = 255 - a;
    if (M == BlendMath::Shift) {
        // The shift divides by 256, not 255, so without these two returns an opaque 255 would come
        // out as 255 * 255 >> 8 = 254 and a clear pixel would darken the surface. The division is
        // exact at both ends and needs no such case.
        if (a == 255) return s;
        if (a == 0) return d;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        // The roundings differ: white over white at alpha 128 gives 127 + 126 = 253 by shifts and
        // 128 + 127 = 255 by division.
        uint32_t c = M == BlendMath::Shift ? ((sc * a) >> 8) + ((dc * na) >> 8)
                                           : sc * a / 255 + na * dc / 255;
        out |= c << shift;
    }
    uint32_t da = d >> 24;
    uint32_t oa = M == BlendMath::Shift ? ((a * 255) >> 8) + ((da * na) >> 8) : a + na * da / 255;
    return out | (oa << 24);
}

#if defined(__SSE2__)
// Each 16-bit lane v (at most 255 * 255) divided by 255, exactly.
inline __m128i Div255(__m128i v) {
    // Multiplies by 0x8081 and shifts right by 16 + 7 bits in all: 65025 gives 32640 after the
    // high multiply, then 255. The multiply must be the unsigned one, as both factors can have
    // their top bit set.
    return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels widened to 16-bit lanes: the blend of s over d with the alpha lanes `alpha`.
template <BlendMath M>
inline __m128i BlendLanes(__m128i s, __m128i d, __m128i alpha) {
    // The source's alpha lane is multiplied by 255, not by its own alpha.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i lanes255 = _mm_set1_epi16(255);
    __m128i ms = _mm_mullo_epi16(s, _mm_or_si128(alpha, alphaLane));
    // For values 0 to 255 the xor with 255 is 255 - alpha. Products reach 65025, which fits a lane
    // only as unsigned, hence the logical shifts further on.
    __m128i md = _mm_mullo_epi16(d, _mm_xor_si128(alpha, lanes255));
    if (M == BlendMath::Shift) return _mm_add_epi16(_mm_srli_epi16(ms, 8), _mm_srli_epi16(md, 8));
    return _mm_add_epi16(Div255(ms), Div255(md));
}
#endif

template <BlendMath M>
void BlendRow(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    // A width of 10 takes columns 0 to 7 here and leaves 8 and 9 to the scalar loop, so nothing is
    // read or written past the row.
    for (; x + 4 <= w; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i a = _mm_srli_epi32(s, 24);
        __m128i opaque = _mm_cmpeq_epi32(a, full);
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        // Both arithmetics leave the surface under clear pixels and show opaque ones as they
        // are (the alpha byte aside, which a window surface ignores or both give as 255).
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(opaque) == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i aw = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel: a, a as lanes
        __m128i lo = BlendLanes<M>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                   _mm_unpacklo_epi32(aw, aw));
        __m128i hi = BlendLanes<M>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                   _mm_unpackhi_epi32(aw, aw));
        __m128i blended = _mm_packus_epi16(lo, hi);
        // A group can mix opaque, clear and partial pixels, and the shift arithmetic is off by one
        // at both ends, so the masks put back what BlendOne's early returns would give.
        if (M == BlendMath::Shift) {
            // Opaque pixels are the source, clear ones the surface.
            blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
            blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
        }
        _mm_storeu_si128(out, blended);
    }
#endif
    for (; x < w; ++x) dst[x] = BlendOne<M>(src[x], dst[x]);
}

}  // namespace

void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                 BlendMath math) {
    for (int y = 0; y < h; ++y) {
        // Strides count pixels, not bytes. Widening before the multiplication keeps the offset of
        // a large picture from overflowing an int.
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        if (math == BlendMath::Shift)
            BlendRow<BlendMath::Shift>(s, d, w);
        else
            BlendRow<BlendMath::Divide>(s, d, w);
    }
}

PixelRuns PixelRuns::Of(const uint32_t* pixels, int w, int h) {
    constexpr uint32_t kShortest = 8;  // shorter clear or opaque stretches are blended
    PixelRuns r;
    r.rowFirst.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        r.rowFirst.push_back(static_cast<uint32_t>(r.runs.size()));
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
        auto kindOf = [](uint32_t p) {
            const uint32_t a = p >> 24;
            return a == 0 ? Clear : a == 255 ? Opaque : Mixed;
        };
        uint32_t x = 0;
        const auto width = static_cast<uint32_t>(w);
        while (x < width) {
            const Kind k = kindOf(row[x]);
            uint32_t end = x + 1;
            while (end < width && kindOf(row[end]) == k) ++end;
            // A row of 3 clear, 12 opaque and 5 clear pixels becomes Mixed [0, 3), Opaque [3, 15),
            // Mixed [15, 20). Demoted stretches then join a mixed neighbour below, so they cost no
            // extra run.
            Kind kind = (k != Mixed && end - x < kShortest) ? Mixed : k;
            // The size test lets a run grow only within its own row; rowFirst would otherwise
            // point past pixels that belong to it.
            if (!r.runs.empty() && r.runs.size() > r.rowFirst.back() &&
                r.runs.back().kind == kind && r.runs.back().end == x)
                r.runs.back().end = end;
            else
                r.runs.push_back({x, end, kind});
            x = end;
        }
    }
    // This closing entry lets row y be read as rowFirst[y] up to rowFirst[y + 1], the last row
    // included.
    r.rowFirst.push_back(static_cast<uint32_t>(r.runs.size()));
    return r;
}

void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                 BlendMath math, const PixelRuns& runs, int srcX, int srcY) {
    // Without runs, or with rows outside the scanned picture, everything is blended. The column is
    // not checked here: srcX must not be negative, since it becomes unsigned below.
    if (runs.empty() || srcY < 0 || static_cast<size_t>(srcY + h) + 1 > runs.rowFirst.size()) {
        BlendPixels(src, srcStride, dst, dstStride, w, h, math);
        return;
    }
    const auto from = static_cast<uint32_t>(srcX), to = static_cast<uint32_t>(srcX + w);
    for (int y = 0; y < h; ++y) {
        // Row y of the part drawn; column c of the picture is at c - from in both.
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        const size_t row = static_cast<size_t>(srcY + y);
        for (uint32_t i = runs.rowFirst[row]; i < runs.rowFirst[row + 1]; ++i) {
            const PixelRuns::Run& run = runs.runs[i];
            if (run.end <= from) continue;
            if (run.start >= to) break;
            // Cuts the run to the part drawn. With from = 10 and to = 30, a run [5, 15) gives
            // columns 10 to 15 at offset 0, and [15, 40) gives 15 to 30 at offset 5.
            const uint32_t a = std::max(run.start, from), b = std::min(run.end, to);
            if (run.kind == PixelRuns::Clear) continue;
            const size_t at = a - from;
            if (run.kind == PixelRuns::Opaque) {
                std::memcpy(d + at, s + at, static_cast<size_t>(b - a) * 4);
            } else if (math == BlendMath::Shift) {
                BlendRow<BlendMath::Shift>(s + at, d + at, static_cast<int>(b - a));
            } else {
                BlendRow<BlendMath::Divide>(s + at, d + at, static_cast<int>(b - a));
            }
        }
    }
}

// Each row is a memcpy, so source and destination must not overlap.
void CopyPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h) {
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * dstStride,
                    src + static_cast<size_t>(y) * srcStride, static_cast<size_t>(w) * 4);
}

}  // namespace eng::sdl
