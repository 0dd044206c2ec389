// Number text through std::from_chars and std::to_chars, which round
// correctly and ignore the locale; this file adds the sign and the "0x" prefix
// that from_chars does not take, and tells overflow from underflow.
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace qorcld_tool {
namespace {

bool IsDigit(char c)
{
    return '0' <= c && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || ('a' <= c && c <= 'f') || ('A' <= c && c <= 'F');
}

// Whether the unsigned number [p, end) that from_chars found out of range is
// at least one in magnitude. Out of range means beyond the largest finite
// value or below half the smallest subnormal, 2^1024 and 2^-1075 apart for
// doubles (2^128 and 2^-150 for floats), so the place of the leading nonzero
// digit plus the exponent has the sign of the magnitude's logarithm.
bool AtLeastOne(const char* p, const char* end, bool hex)
{
    long long integerDigits = 0, fractionZeros = 0;
    bool leading = false, afterPoint = false;
    for (; p < end; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (hex ? IsHexDigit(*p) : IsDigit(*p)) {
            if (*p != '0') leading = true;
            if (!afterPoint && leading) ++integerDigits;
            if (afterPoint && !leading) ++fractionZeros;
        } else {
            break;
        }
    }
    // The leading digit's place: 0 for the units, -1 for the first fraction digit.
    const long long place = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        // Far beyond any place a line can hold: the sign stays right.
        for (; p < end && IsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1LL << 40);
        if (negative) exponent = -exponent;
    }
    return (hex ? 4 * place : place) + exponent >= 0;
}

template <typename Real>
NumberRead ReadReal(const char* begin, const char* last, Real& value)
{
    const char* p = begin;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    // from_chars takes a minus sign itself: a second sign is no number.
    if (p == last || *p == '-' || *p == '+') return {begin, NumberStatus::NotANumber};

    const bool hex = last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')
        && (IsHexDigit(p[2]) || p[2] == '.');
    const char* digits = hex ? p + 2 : p;
    Real magnitude = 0;
    const std::from_chars_result read = std::from_chars(
        digits, last, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
    if (read.ec == std::errc::invalid_argument) return {begin, NumberStatus::NotANumber};
    NumberStatus status = NumberStatus::Ok;
    if (read.ec == std::errc::result_out_of_range) {
        const bool overflow = AtLeastOne(digits, read.ptr, hex);
        magnitude = overflow ? std::numeric_limits<Real>::infinity() : Real(0);
        if (overflow) status = NumberStatus::Overflow;
    }
    // Rounding to nearest is symmetric, so negating after rounding is exact.
    value = negative ? -magnitude : magnitude;
    return {read.ptr, status};
}

} // namespace

NumberRead ReadDouble(const char* begin, const char* last, double& value)
{
    return ReadReal(begin, last, value);
}

NumberRead ReadFloat(const char* begin, const char* last, float& value)
{
    return ReadReal(begin, last, value);
}

NumberRead ReadInteger(const char* begin, const char* last, std::int64_t& value)
{
    const char* p = begin;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    if (p == last || !IsDigit(*p)) return {begin, NumberStatus::NotANumber};
    std::uint64_t magnitude = 0;
    const std::from_chars_result read = std::from_chars(p, last, magnitude);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (read.ec == std::errc::result_out_of_range || magnitude > limit)
        return {read.ptr, NumberStatus::Overflow};
    // Two's complement: 0 - 2^63 is the most negative value.
    value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return {read.ptr, NumberStatus::Ok};
}

char* WriteShortest(char* out, double value)
{
    return std::to_chars(out, out + 32, value).ptr;
}

char* WriteShortest(char* out, float value)
{
    return std::to_chars(out, out + 32, value).ptr;
}

char* WriteInteger(char* out, std::int64_t value)
{
    return std::to_chars(out, out + 32, value).ptr;
}

} // namespace qorcld_tool
