// spritedemo <out-folder>: draws the pictures of the sprite scene that the
// game shows until its screens exist, and writes them as a bitmap pack: a
// background, three shaded balls with soft edges (drawn at sub-pixel
// positions, so with a transparent frame), a colour-keyed star and a glow.
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/GBitmapPackWriter.h"
#include "tools/ToolVerbs.h"

namespace {

// Side in pixels of each ball picture and its mask; Ball centres the sphere at (kBall - 1) / 2
// with a radius of kBall / 2 - 1, leaving about a pixel of margin.
constexpr int kBall = 46;

// Makes a zero-filled picture: types 14 and 15 hold one byte per pixel and every other type three,
// so a 46 × 46 type-2 picture gets 6348 bytes.
GPackImage Picture(const char* name, uint8_t type, int w, int h) {
    GPackImage image;
    image.name = name;
    image.type = type;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * h * (type == 14 || type == 15 ? 1 : 3), 0);
    return image;
}

GPackImage Background() {
    GPackImage image = Picture("demo_background", 0, 800, 600);
    // Tiles of 40 pixels alternate in a checkerboard, the lighter ones adding 12 and 8 to the
    // first two bytes; the largest first byte, at y 599 on a light tile, is 90 + 99 + 12 = 201, so
    // no byte wraps.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &image.pixels[(size_t(y) * 800 + x) * 3];
            const bool tile = ((x / 40) + (y / 40)) & 1;
            p[0] = uint8_t(90 + y / 6 + (tile ? 12 : 0));
            p[1] = uint8_t(40 + y / 10 + (tile ? 8 : 0));
            p[2] = uint8_t(30 + x / 20);
        }
    }
    return image;
}

// A lit sphere of the colour (r, g, b), and its mask: opaque inside, a soft
// one-pixel rim.
void Ball(GBitmapPackWriter& writer, const char* name, const char* mask, int r, int g, int b, std::string* error) {
    GPackImage colour = Picture(name, 2, kBall, kBall), alpha = Picture(mask, 15, kBall, kBall);
    const double c = (kBall - 1) / 2.0, radius = kBall / 2.0 - 1;
    for (int y = 0; y < kBall; ++y) {
        for (int x = 0; x < kBall; ++x) {
            // d is the distance from the centre in radii, 1 on the rim; light is the height of a
            // unit sphere there, 1 at the centre and 0 from the rim outwards.
            const double dx = (x - c) / radius, dy = (y - c) / radius, d = std::sqrt(dx * dx + dy * dy);
            const double light = d >= 1 ? 0 : std::sqrt(1 - d * d);
            // A highlight centred at dx -0.35, dy -0.4, toward smaller x and y; it fades to 0 at
            // 1/1.6 radii from that point and is squared so the spot falls off faster.
            const double spot = std::pow(std::fmax(0.0, 1 - std::hypot(dx + 0.35, dy + 0.4) * 1.6), 2);
            const double shade = 0.25 + 0.75 * light;
            uint8_t* p = &colour.pixels[(size_t(y) * kBall + x) * 3];
            // Bytes are stored blue, green, red; the spot is added on top of the shaded colour and
            // capped at 255.
            p[0] = uint8_t(std::fmin(255.0, b * shade + 255 * spot));
            p[1] = uint8_t(std::fmin(255.0, g * shade + 255 * spot));
            p[2] = uint8_t(std::fmin(255.0, r * shade + 255 * spot));
            const double edge = (d - 1) * radius;  // pixels outside the rim
            // The mask is 0 from one pixel inside the rim inwards, 255 from the rim outwards and
            // linear between: edge -0.5 gives 127.
            alpha.pixels[size_t(y) * kBall + x] = uint8_t(edge <= -1 ? 0 : edge >= 0 ? 255 : 255 * (edge + 1));
        }
    }
    colour.mask = mask;
    colour.border = true;
    alpha.border = true;
    // The mask is added before the picture whose mask field names it; both share the caller's
    // error string, which SpriteDemo checks only after every Add.
    writer.Add(alpha, error);
    writer.Add(colour, error);
}

GPackImage Star() {
    GPackImage image = Picture("demo_star", 1, 40, 40);
    image.colorKey = 0xFF00FF;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const double dx = x - 19.5, dy = y - 19.5, a = std::atan2(dy, dx);
            // The reach swings between 1 and 19 pixels five times around the centre, giving five
            // points; pixels nearer than it belong to the star.
            const double reach = 10 + 9 * std::cos(5 * a);
            uint8_t* p = &image.pixels[(size_t(y) * 40 + x) * 3];
            const bool inside = std::hypot(dx, dy) < reach;
            // Outside pixels get the bytes 255, 0, 255, the same as the colorKey set above;
            // inside, the second byte falls from 200 at the top to 122 at row 39.
            p[0] = inside ? 40 : 255;
            p[1] = inside ? uint8_t(200 - y * 2) : 0;
            p[2] = 255;
        }
    }
    return image;
}

GPackImage Glow() {
    GPackImage image = Picture("demo_glow", 14, 96, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const double d = std::hypot(x - 47.5, y - 47.5) / 48;
            // Brightness falls with the square of the distance: 200 at the centre, 50 halfway out
            // (d 0.5) and 0 from 48 pixels on.
            image.pixels[size_t(y) * 96 + x] = uint8_t(d >= 1 ? 0 : 200 * (1 - d) * (1 - d));
        }
    }
    return image;
}

int SpriteDemo(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    GBitmapPackWriter writer;
    std::string error;
    writer.Add(Background(), &error);
    Ball(writer, "demo_red", "demo_red_mask", 230, 40, 40, &error);
    Ball(writer, "demo_green", "demo_green_mask", 50, 210, 70, &error);
    Ball(writer, "demo_blue", "demo_blue_mask", 50, 90, 240, &error);
    writer.Add(Star(), &error);
    writer.Add(Glow(), &error);
    // The pack is written only if no Add set the shared error; a failure at either stage prints
    // the message and returns 1, while a wrong argument count returned 2 above.
    if (!error.empty() || !writer.Write(args[0], &error)) {
        std::fprintf(stderr, "spritedemo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Registers the verb during static initialisation, so main finds it by name.
const ToolVerb kVerb("spritedemo", "spritedemo <out-folder>", SpriteDemo);

}  // namespace
