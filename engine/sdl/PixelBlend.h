// Blending of straight-alpha ARGB pixels into a 32-bit window surface, four pixels at a time,
// with the very arithmetic of SDL's software renderer, so a picture drawn here looks exactly as
// SDL draws it, in a fraction of the time. SDL has two: its fast blend of a plain picture and
// the general one it takes for a tinted or scaled picture.
#pragma once

#include <cstdint>
#include <vector>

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

// Where each row of a picture is clear, opaque or neither, as runs of pixels: drawing skips the
// clear runs and copies the opaque ones, and blends only what is left (the edges of a shape).
// Both arithmetics leave the surface as it is under a clear pixel and show an opaque one as it
// is, so drawing by runs gives the very pixels of blending them all.
struct PixelRuns {
    enum Kind : uint8_t { Clear, Opaque, Mixed };
    struct Run {
        uint32_t start, end;  // columns [start, end)
        Kind kind;
    };
    std::vector<uint32_t> rowFirst;  // each row's first run in `runs`, and one past the last row
    std::vector<Run> runs;
    bool empty() const { return runs.empty(); }

    // The runs of `w` x `h` ARGB pixels (rows of `w`); clear and opaque stretches shorter than a
    // few pixels count as mixed.
    static PixelRuns Of(const uint32_t* pixels, int w, int h);
};

// `w` x `h` pixels from `src` (rows `srcStride` pixels apart) over `dst` (rows `dstStride`
// pixels apart).
void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                 BlendMath math);
// The same, by the runs of the picture `src` is cut from at column `srcX`, row `srcY` (`src`
// points at that pixel).
void BlendPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                 BlendMath math, const PixelRuns& runs, int srcX, int srcY);
// The same pixels copied as they are (a picture drawn without blending).
void CopyPixels(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h);

}  // namespace eng::sdl
