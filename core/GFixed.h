#pragma once
// GFixed: a signed 24.8 fixed-point number. The value it stands for is
// raw / 256. Sprite positions, control coordinates, path arithmetic and the
// colour ramps are computed in it, so every operation is inline and exact.
//
// Arithmetic runs in 64-bit intermediates and keeps the low 32 bits of the
// result, so values beyond the 24.8 range wrap instead of invoking undefined
// signed overflow. Within range every result is the one of plain 32-bit
// arithmetic: shifts to the right keep the sign (products are floored),
// quotients truncate toward zero.
#include <cstdint>

class GFixed {
public:
    // Zero; every user assigns a value before reading it anyway.
    constexpr GFixed() = default;
    // raw = n << 8; integers beyond +-8388607 wrap.
    constexpr GFixed(int n) : raw_(Wrap(static_cast<uint32_t>(n) << 8)) {}
    // A float or double would silently lose its fraction here.
    GFixed(float) = delete;
    GFixed(double) = delete;

    static constexpr GFixed FromRaw(int32_t raw) {
        GFixed f;
        f.raw_ = raw;
        return f;
    }

    // The raw 32-bit value; its low byte is the fraction.
    constexpr int32_t Raw() const { return raw_; }

    // The fractional part, 0 to 255.
    static constexpr int Fraction(const GFixed& value) { return value.raw_ & 0xFF; }
    // 1 when the raw values differ, else 0.
    static constexpr int NotEqual(const GFixed& a, const GFixed& b) { return a.raw_ != b.raw_ ? 1 : 0; }

    constexpr void operator+=(const GFixed& b) { raw_ = Wrap(static_cast<uint32_t>(raw_) + static_cast<uint32_t>(b.raw_)); }
    constexpr void operator*=(const GFixed& b) { raw_ = MulRaw(raw_, b.raw_); }

    // Low 32 bits of u as a signed value, without implementation-defined
    // conversions.
    static constexpr int32_t Wrap(uint32_t u) {
        return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : static_cast<int32_t>(u - 0x80000000u) - 0x7FFFFFFF - 1;
    }
    static constexpr int32_t Wrap64(int64_t v) { return Wrap(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

    // floor(ra * rb / 256), low 32 bits.
    static constexpr int32_t MulRaw(int32_t ra, int32_t rb) {
        return Wrap64((static_cast<int64_t>(ra) * rb) >> 8);
    }
    // ra * 256 / rb truncated toward zero, low 32 bits; a zero divisor gives 0.
    static constexpr int32_t DivRaw(int32_t ra, int32_t rb) {
        return rb == 0 ? 0 : Wrap64(static_cast<int64_t>(ra) * 256 / rb);
    }

private:
    int32_t raw_ = 0;
};

// Floor of the value: -0.5 gives -1, 2.99 gives 2.
constexpr int ToInt(const GFixed& a) { return a.Raw() >> 8; }
// Nearest integer, halves toward plus infinity: 2.5 gives 3, -2.5 gives -2.
constexpr int Round(const GFixed& a) { return static_cast<int>((static_cast<int64_t>(a.Raw()) + 128) >> 8); }

constexpr GFixed operator+(const GFixed& a, const GFixed& b) {
    return GFixed::FromRaw(GFixed::Wrap(static_cast<uint32_t>(a.Raw()) + static_cast<uint32_t>(b.Raw())));
}
constexpr GFixed operator-(const GFixed& a, const GFixed& b) {
    return GFixed::FromRaw(GFixed::Wrap(static_cast<uint32_t>(a.Raw()) - static_cast<uint32_t>(b.Raw())));
}
constexpr GFixed operator-(const GFixed& a) { return GFixed::FromRaw(GFixed::Wrap(0u - static_cast<uint32_t>(a.Raw()))); }
constexpr GFixed operator*(const GFixed& a, const GFixed& b) { return GFixed::FromRaw(GFixed::MulRaw(a.Raw(), b.Raw())); }
constexpr GFixed operator/(const GFixed& a, const GFixed& b) { return GFixed::FromRaw(GFixed::DivRaw(a.Raw(), b.Raw())); }

constexpr bool operator<(const GFixed& a, const GFixed& b) { return a.Raw() < b.Raw(); }
constexpr bool operator>(const GFixed& a, const GFixed& b) { return a.Raw() > b.Raw(); }
constexpr bool operator<=(const GFixed& a, const GFixed& b) { return a.Raw() <= b.Raw(); }
constexpr bool operator>=(const GFixed& a, const GFixed& b) { return a.Raw() >= b.Raw(); }
constexpr bool operator==(const GFixed& a, const GFixed& b) { return a.Raw() == b.Raw(); }
constexpr bool operator!=(const GFixed& a, const GFixed& b) { return a.Raw() != b.Raw(); }
