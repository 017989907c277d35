// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the structures of a movie's data, for the launcher's first look at a movie file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace menu {

inline std::uint32_t LittleEndian32(const unsigned char* p)
{
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// A 2D transform of the movie, in twips: x' = a x + c y + tx, y' = b x + d y + ty.
struct SwfMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // this after inner: inner's transform applied first.
    SwfMatrix Then(const SwfMatrix& outer) const
    {
        return {outer.a * a + outer.c * b, outer.b * a + outer.d * b, outer.a * c + outer.c * d,
                outer.b * c + outer.d * d, outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
    }
};

// An axis-aligned rectangle in twips; empty when xMin > xMax.
struct SwfRect {
    double xMin = 1, xMax = 0, yMin = 1, yMax = 0;
    bool Empty() const { return xMin > xMax || yMin > yMax; }
    void Unite(const SwfRect& r)
    {
        if (r.Empty())
            return;
        if (Empty()) {
            *this = r;
            return;
        }
        xMin = std::min(xMin, r.xMin);
        xMax = std::max(xMax, r.xMax);
        yMin = std::min(yMin, r.yMin);
        yMax = std::max(yMax, r.yMax);
    }
    // The smallest rectangle holding this one once transformed.
    SwfRect Transformed(const SwfMatrix& m) const
    {
        if (Empty())
            return *this;
        SwfRect out;
        for (const double x : {xMin, xMax}) {
            for (const double y : {yMin, yMax}) {
                const double px = m.a * x + m.c * y + m.tx;
                const double py = m.b * x + m.d * y + m.ty;
                out.Unite({px, px, py, py});
            }
        }
        return out;
    }
};

// Reads a movie's structures; every read past the end throws End.
class SwfReader {
public:
    struct End {};
    SwfReader(const unsigned char* begin, const unsigned char* end) : p_(begin), end_(end) {}
    bool AtEnd() const { return p_ == end_; }
    const unsigned char* Position() const { return p_; }
    std::uint8_t U8()
    {
        Need(1);
        return *p_++;
    }
    std::uint16_t U16()
    {
        Need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        Need(4);
        const std::uint32_t v = LittleEndian32(p_);
        p_ += 4;
        return v;
    }
    void Skip(std::size_t n)
    {
        Need(n);
        p_ += n;
    }
    std::string_view String()
    {
        const unsigned char* nul = std::find(p_, end_, 0);
        if (nul == end_)
            throw End{};
        const std::string_view s(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(nul - p_));
        p_ = nul + 1;
        return s;
    }
    std::string_view Bytes(std::size_t n)
    {
        Need(n);
        const std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    // A field of bits (most significant first), read from the current byte on; Align() goes to
    // the next whole byte.
    std::uint32_t Bits(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (bit_ == 0) {
                Need(1);
                byte_ = *p_++;
                bit_ = 8;
            }
            --bit_;
            v = (v << 1) | ((byte_ >> bit_) & 1u);
        }
        return v;
    }
    std::int32_t SignedBits(int n)
    {
        const std::uint32_t v = Bits(n);
        if (n > 0 && n < 32 && (v >> (n - 1)) & 1u)
            return static_cast<std::int32_t>(v | (~0u << n));
        return static_cast<std::int32_t>(v);
    }
    void Align() { bit_ = 0; }
    SwfMatrix Matrix()
    {
        SwfMatrix m;
        Align();
        if (Bits(1)) {
            const int n = static_cast<int>(Bits(5));
            m.a = SignedBits(n) / 65536.0;
            m.d = SignedBits(n) / 65536.0;
        }
        if (Bits(1)) {
            const int n = static_cast<int>(Bits(5));
            m.b = SignedBits(n) / 65536.0;
            m.c = SignedBits(n) / 65536.0;
        }
        const int n = static_cast<int>(Bits(5));
        m.tx = SignedBits(n);
        m.ty = SignedBits(n);
        Align();
        return m;
    }
    SwfRect Rect()
    {
        Align();
        const int n = static_cast<int>(Bits(5));
        SwfRect r;
        r.xMin = SignedBits(n);
        r.xMax = SignedBits(n);
        r.yMin = SignedBits(n);
        r.yMax = SignedBits(n);
        Align();
        return r;
    }
    // A colour transform, with alpha terms or without.
    void ColorTransform(bool alpha)
    {
        Align();
        const bool add = Bits(1) != 0;
        const bool mult = Bits(1) != 0;
        const int n = static_cast<int>(Bits(4));
        Bits((add ? 1 : 0) * (alpha ? 4 : 3) * n + (mult ? 1 : 0) * (alpha ? 4 : 3) * n);
        Align();
    }
    SwfReader Sub(std::size_t n)
    {
        Need(n);
        SwfReader r(p_, p_ + n);
        p_ += n;
        return r;
    }

private:
    void Need(std::size_t n) const
    {
        if (static_cast<std::size_t>(end_ - p_) < n)
            throw End{};
    }
    const unsigned char* p_;
    const unsigned char* end_;
    std::uint8_t byte_ = 0;
    int bit_ = 0;
};

// One tag of a movie: its code and a reader over its data.
struct SwfTag {
    std::uint16_t code;
    SwfReader data;
};

// Reads the next tag's header (a short one, or a long one whose length follows) and steps past
// its data.
inline SwfTag NextTag(SwfReader& r)
{
    const std::uint16_t head = r.U16();
    std::uint32_t length = head & 0x3F;
    if (length == 0x3F)
        length = r.U32();
    return {static_cast<std::uint16_t>(head >> 6), r.Sub(length)};
}

// A reader over the tags of a movie's body (after its eight-byte header): the stage rectangle,
// the frame rate and the frame count read past, the rectangle given to *stage.
inline SwfReader TagsOf(const unsigned char* begin, const unsigned char* end, SwfRect* stage = nullptr)
{
    SwfReader r(begin, end);
    const SwfRect rect = r.Rect();
    if (stage)
        *stage = rect;
    r.Skip(4);
    return r;
}

}  // namespace menu
