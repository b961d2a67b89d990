/*
 * Splits a 0x00RRGGBB colour into three GFixed channels, derives a per-level step for each
 * channel, and adds that step level by level, packing each accumulated value into the caller's
 * table. The black and white ramps use FillLimited, which caps any channel that rounds above 255.
 * The through-colour ramp splits the table at the colour's lightness L: unlimited steps from black
 * below L, then limited steps toward white from L. ColorRampThroughColorLevel interpolates a
 * single level directly instead of accumulating.
 */
#include "core/GColorRamp.h"

#include "core/GFixed.h"

namespace {

// Red, green and blue as GFixed.
struct Rgb {
    GFixed c[3];
};

// Red is bits 16 to 23, green 8 to 15 and blue 0 to 7.
Rgb Channels(uint32_t colour) {
    return {{GFixed(static_cast<int>((colour >> 16) & 0xFF)), GFixed(static_cast<int>((colour >> 8) & 0xFF)),
             GFixed(static_cast<int>(colour & 0xFF))}};
}

uint32_t PackRounded(const Rgb& v) {
    return static_cast<uint32_t>(Round(v.c[0])) << 16 | static_cast<uint32_t>(Round(v.c[1])) << 8 |
           static_cast<uint32_t>(Round(v.c[2]));
}

uint32_t PackLimited(const Rgb& v) {
    uint32_t out = 0;
    for (const GFixed& c : v.c) {
        const int value = Round(c);
        // Shifting by 8 each pass leaves the first channel, red, in bits 16 to 23.
        out = out << 8 | static_cast<uint32_t>(value >= 256 ? 255 : value);
    }
    return out;
}

void Advance(Rgb& acc, const Rgb& step) {
    for (int k = 0; k < 3; ++k) acc.c[k] += step.c[k];
}

// Writes entries first to 254 from acc upward by step, each channel limited
// to 255.
void FillLimited(uint32_t* table, int first, Rgb acc, const Rgb& step) {
    for (int i = first; i <= 254; ++i) {
        table[i] = PackLimited(acc);
        Advance(acc, step);
    }
}

// Round of the mean of the three channels, the products added left to right.
int Lightness(const Rgb& rgb) {
    const GFixed ten(10);
    // Adding r*10, g*10 and b*10 and dividing by 30 gives the mean; for 255, 0, 0 that is 2550/30
    // = 85.
    return Round((rgb.c[0] * ten + rgb.c[1] * ten + rgb.c[2] * ten) / GFixed(30));
}

}  // namespace

void BuildColorRampToWhite(uint32_t colour, uint32_t* table) {
    const Rgb rgb = Channels(colour);
    Rgb step;
    // For red 55 the step is 200/255, so entry 254 holds 55 + 254*200/255, about 254.2, which
    // rounds to 254.
    for (int k = 0; k < 3; ++k) step.c[k] = (GFixed(255) - rgb.c[k]) / GFixed(255);
    FillLimited(table, 0, rgb, step);
}

void BuildColorRampFromBlack(uint32_t colour, uint32_t* table) {
    const Rgb rgb = Channels(colour);
    Rgb step;
    for (int k = 0; k < 3; ++k) step.c[k] = rgb.c[k] / GFixed(255);
    FillLimited(table, 0, Rgb{}, step);
}

void BuildColorRampThroughColor(uint32_t colour, uint32_t* table) {
    const Rgb rgb = Channels(colour);
    int l = Lightness(rgb);
    // Only black gives L = 0; raising it to 1 keeps the division below nonzero, and entry 0 stays
    // black.
    if (l == 0) l = 1;
    Rgb step;
    Rgb acc;
    for (int k = 0; k < 3; ++k) step.c[k] = rgb.c[k] / GFixed(l);
    // For 0x808080, L = 128: entries 0 to 127 climb by 1 from black, then 128 to 254 climb by
    // 127/127 = 1 from 128.
    for (int i = 0; i < l && i <= 254; ++i) {
        table[i] = PackRounded(acc);
        Advance(acc, step);
    }
    // L = 255 leaves no room above the colour (and would divide by zero).
    if (l >= 255) return;
    for (int k = 0; k < 3; ++k) step.c[k] = (GFixed(255) - rgb.c[k]) / GFixed(255 - l);
    // The second half starts exactly at the colour, not at the accumulated value.
    FillLimited(table, l, rgb, step);
}

uint32_t ColorRampThroughColorLevel(uint32_t colour, int level) {
    const Rgb rgb = Channels(colour);
    const int l = Lightness(rgb);
    Rgb out;
    for (int k = 0; k < 3; ++k) {
        const GFixed c = rgb.c[k];
        // For 0x808080 at level 192: 128 + 127*(64/127) = 192.
        out.c[k] = level < l ? c * (GFixed(level) / GFixed(l))
                             : c + (GFixed(255) - c) * (GFixed(level - l) / GFixed(255 - l));
    }
    return PackRounded(out);
}
