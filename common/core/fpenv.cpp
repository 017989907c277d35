// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/fpenv.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "common/core/errors.h"

namespace korvane {

namespace {

constexpr std::uint16_t kRoundingBits = 0x0C00;
constexpr std::uint16_t kExceptionMasks = 0x003F;

// All exceptions masked, 64-bit significand, to nearest.
std::uint16_t g_defaultCw = 0x037F;

char g_decimalSeparator = '.';

int FenvDirection(TRoundingMode mode)
{
    switch (mode) {
    case TRoundingMode::rmNearest: return FE_TONEAREST;
    case TRoundingMode::rmDown: return FE_DOWNWARD;
    case TRoundingMode::rmUp: return FE_UPWARD;
    case TRoundingMode::rmTruncate: return FE_TOWARDZERO;
    }
    return FE_TONEAREST;
}

std::uint16_t ControlWordBits(TRoundingMode mode)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(mode) << 10);
}

TRoundingMode ModeOfControlWord(std::uint16_t cw)
{
    return static_cast<TRoundingMode>((cw & kRoundingBits) >> 10);
}

[[noreturn]] void RaiseInvalidOp()
{
    ResetFloatingPointUnit();
    throw EInvalidOp();
}

}  // namespace

TRoundingMode SetRoundMode(TRoundingMode mode)
{
    const TRoundingMode previous = GetRoundMode();
    std::fesetround(FenvDirection(mode));
    g_defaultCw = static_cast<std::uint16_t>((g_defaultCw & ~kRoundingBits) | ControlWordBits(mode));
    return previous;
}

TRoundingMode GetRoundMode()
{
    return ModeOfControlWord(Get8087CW());
}

std::uint16_t Get8087CW()
{
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

void Set8087CW(std::uint16_t cw)
{
    // The exception masks are always kept on: faults are found from the flags, never by a trap.
    cw |= kExceptionMasks;
    asm volatile("fclex\n\tfldcw %0" : : "m"(cw) : "memory");
    // Double arithmetic runs on SSE: keep its direction the same as the x87 one.
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    mxcsr = (mxcsr & ~0x6000u) | (static_cast<std::uint32_t>(cw & kRoundingBits) << 3);
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

std::uint16_t Default8087CW()
{
    return g_defaultCw;
}

void ResetFloatingPointUnit()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    Set8087CW(g_defaultCw);
}

void ClearFloatingPointFaults()
{
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void CheckFloatingPoint()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0)
        return;
    ResetFloatingPointUnit();
    if (raised & FE_INVALID)
        throw EInvalidOp();
    if (raised & FE_DIVBYZERO)
        throw EZeroDivide();
    throw EOverflow();
}

Extended FAdd(Extended a, Extended b)
{
    ClearFloatingPointFaults();
    const Extended r = Materialize(Materialize(a) + Materialize(b));
    CheckFloatingPoint();
    return r;
}

Extended FSub(Extended a, Extended b)
{
    ClearFloatingPointFaults();
    const Extended r = Materialize(Materialize(a) - Materialize(b));
    CheckFloatingPoint();
    return r;
}

Extended FMul(Extended a, Extended b)
{
    ClearFloatingPointFaults();
    const Extended r = Materialize(Materialize(a) * Materialize(b));
    CheckFloatingPoint();
    return r;
}

Extended FDiv(Extended a, Extended b)
{
    ClearFloatingPointFaults();
    const Extended r = Materialize(Materialize(a) / Materialize(b));
    CheckFloatingPoint();
    return r;
}

double Narrow(Extended x)
{
    ClearFloatingPointFaults();
    const double r = Materialize(static_cast<double>(Materialize(x)));
    CheckFloatingPoint();
    return r;
}

std::int64_t Round(Extended x)
{
    ClearFloatingPointFaults();
    // llrintl rounds in the current direction and flags an invalid operation for NaN and for
    // values outside the 64-bit range.
    const long long r = Materialize(std::llrint(Materialize(x)));
    CheckFloatingPoint();
    return r;
}

std::int64_t Trunc(Extended x)
{
    x = Materialize(x);
    // Checked before the conversion: a float-to-integer cast out of range is undefined.
    if (std::isnan(x) || !(x >= -0x1p63L && x < 0x1p63L))
        RaiseInvalidOp();
    return static_cast<std::int64_t>(x);
}

std::int32_t LowInt32(std::int64_t n)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(n)));
}

std::int32_t CheckedInt32(std::int64_t n)
{
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        RaiseInvalidOp();
    return static_cast<std::int32_t>(n);
}

double RoundTo(double x, int digit)
{
    static const double kFactors[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4};
    if (digit < -4 || digit > 4)
        throw std::logic_error("RoundTo: digit out of range");
    const double factor = kFactors[digit + 4];
    const std::int64_t n = Round(FDiv(x, factor));
    return Narrow(FMul(static_cast<Extended>(n), factor));
}

char DecimalSeparator()
{
    return g_decimalSeparator;
}

void SetDecimalSeparator(char separator)
{
    g_decimalSeparator = separator;
}

std::string FormatFixed2(double value)
{
    // std::to_chars works on the binary value with integer arithmetic: unlike printf it does not
    // follow the current rounding direction, so a value always reads the same.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        throw std::logic_error("FormatFixed2: buffer too small");
    std::string text(buffer, result.ptr);
    if (text.find_first_not_of("-0.") == std::string::npos && !text.empty() && text[0] == '-')
        text.erase(0, 1);  // a negative value that shows as zero reads "0,00", not "-0,00"
    for (char& c : text) {
        if (c == '.')
            c = g_decimalSeparator;
    }
    return text;
}

std::string CountSentence(std::int32_t count, const char* none, const char* one, const char* many)
{
    if (count == 0)
        return none;
    if (count == 1)
        return one;
    return Format(many, {count});
}

std::string Format(const std::string& format, const std::vector<FormatArg>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 >= format.size())
            throw std::logic_error("Format: lone % at the end of " + format);
        const char conversion = format[++i];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        if (next >= args.size())
            throw std::logic_error("Format: too few arguments for " + format);
        const FormatArg& arg = args[next++];
        if (conversion == 'f' && arg.isFloat)
            out += FormatFixed2(arg.f);
        else if (conversion == 'd' && !arg.isFloat)
            out += std::to_string(arg.i);
        else
            throw std::logic_error("Format: conversion and argument do not match in " + format);
    }
    if (next != args.size())
        throw std::logic_error("Format: too many arguments for " + format);
    return out;
}

}  // namespace korvane
