// Blending of straight-alpha ARGB pixels into a 32-bit window surface, four pixels at a time,
// with the very arithmetic of SDL's software renderer, so a picture drawn here looks exactly as
// SDL draws it, in a fraction of the time. SDL has two: its fast blend of a plain picture and
// the general one it takes for a tinted or scaled picture.
#pragma once

#include <cstdint>

namespace eng::sdl {

enum class BlendMath {
    // A plain picture: an opaque pixel is copied, a clear one leaves the surface as it is, any
    // other blends each channel as (s * a >> 8) + (d * (255 - a) >> 8) (the alpha channel:
    // (a * 255 >> 8) + (d * (255 - a) >> 8)).
    Shift,
    // A tinted or scaled picture: each channel as s * a / 255 + (255 - a) * d / 255 (the alpha
    // channel: a + (255 - a) * d / 255).
    Divide,
};

// `w` x `h` pixels from `src` (rows `srcStride` pixels apart) over `dst` (rows `dstStride`
// pixels apart).
void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                 BlendMath math);
// The same pixels copied as they are (a picture drawn without blending).
void CopyPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h);

}  // namespace eng::sdl
