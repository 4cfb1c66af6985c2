#include "engine/sdl/PixelBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {

namespace {

inline uint32_t BlendOne(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    uint32_t na = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= (((sc * a) >> 8) + ((dc * na) >> 8)) << shift;
    }
    uint32_t oa = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
    return out | (oa << 24);
}

void BlendRow(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i words255 = _mm_set1_epi16(255);
    // The source's alpha word is multiplied by 255, not by its own alpha.
    const __m128i alphaWord = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    for (; x + 4 <= w; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i a = _mm_srli_epi32(s, 24);
        __m128i opaque = _mm_cmpeq_epi32(a, full);
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        int opaqueBits = _mm_movemask_epi8(opaque), clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + x);
        if (opaqueBits == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i aw = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each pixel: a, a as words
        __m128i alo = _mm_unpacklo_epi32(aw, aw), ahi = _mm_unpackhi_epi32(aw, aw);
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        __m128i lo =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(slo, _mm_or_si128(alo, alphaWord)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_xor_si128(alo, words255)), 8));
        __m128i hi =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(shi, _mm_or_si128(ahi, alphaWord)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_xor_si128(ahi, words255)), 8));
        __m128i blended = _mm_packus_epi16(lo, hi);
        // Opaque pixels are the source, clear ones the surface.
        blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
        blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(out, blended);
    }
#endif
    for (; x < w; ++x) dst[x] = BlendOne(src[x], dst[x]);
}

}  // namespace

void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h) {
    for (int y = 0; y < h; ++y) BlendRow(src + y * srcStride, dst + y * dstStride, w);
}

void CopyPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h) {
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + y * dstStride, src + y * srcStride, static_cast<size_t>(w) * 4);
}

}  // namespace eng::sdl
