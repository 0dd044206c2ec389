// Interval arithmetic against MPFR: each bound must be MPFR's correctly
// rounded value of the extreme endpoint operation, and the result must
// contain the exact result at endpoints and interior members.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "TestScale.h"

namespace {

const long kRandomPairs = testscale::Cases(40000);

enum class Op { Add, Subtract, Multiply, Divide };

const char* Name(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Subtract: return "-";
    case Op::Multiply: return "*";
    case Op::Divide: return "/";
    }
    return "?";
}

int Apply(Op op, mpfr_t r, const mpfr_t x, const mpfr_t y, mpfr_rnd_t rnd)
{
    switch (op) {
    case Op::Add: return mpfr_add(r, x, y, rnd);
    case Op::Subtract: return mpfr_sub(r, x, y, rnd);
    case Op::Multiply: return mpfr_mul(r, x, y, rnd);
    case Op::Divide: return mpfr_div(r, x, y, rnd);
    }
    return 0;
}

// x op y rounded once to binary64 in direction rnd, overflow and subnormals
// included: MPFR restricted to binary64's precision and exponent range.
double RoundedToBinary64(Op op, double x, double y, mpfr_rnd_t rnd)
{
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t a, b, r;
    mpfr_inits2(53, a, b, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    const int inexact = Apply(op, r, a, b, rnd);
    mpfr_subnormalize(r, inexact, rnd);
    const double result = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}

// Whether [min, max] contains x op y exactly. Sums and products of doubles
// are exact at this precision; a quotient is bracketed by its roundings down
// and up, which lie on the same side of any double as the quotient itself.
bool ContainsExact(double min, double max, Op op, double x, double y)
{
    constexpr mpfr_prec_t kExactPrecision = 2200; // > 2098-bit exponent span + 106
    mpfr_t a, b, low, high;
    mpfr_inits2(kExactPrecision, a, b, low, high, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    Apply(op, low, a, b, MPFR_RNDD);
    Apply(op, high, a, b, MPFR_RNDU);
    const bool contains = mpfr_cmp_d(low, min) >= 0 && mpfr_cmp_d(high, max) <= 0;
    mpfr_clears(a, b, low, high, static_cast<mpfr_ptr>(nullptr));
    return contains;
}

struct Bounds {
    double min, max;
};

bool ContainsZero(const Bounds& b)
{
    return b.min <= 0 && 0 <= b.max;
}

// The bounds the interval must have: the extremes of the endpoint operations,
// each rounded outward (rounding is monotone, so the extreme of the rounded
// values is the rounded extreme). A divisor containing zero gives the whole
// finite range.
Bounds Expected(Op op, const Bounds& a, const Bounds& b)
{
    switch (op) {
    case Op::Add:
        return {RoundedToBinary64(op, a.min, b.min, MPFR_RNDD),
                RoundedToBinary64(op, a.max, b.max, MPFR_RNDU)};
    case Op::Subtract:
        return {RoundedToBinary64(op, a.min, b.max, MPFR_RNDD),
                RoundedToBinary64(op, a.max, b.min, MPFR_RNDU)};
    case Op::Divide:
        if (ContainsZero(b)) return {-DBL_MAX, DBL_MAX};
        break;
    case Op::Multiply: break;
    }
    Bounds result{INFINITY, -INFINITY};
    for (double x : {a.min, a.max}) {
        for (double y : {b.min, b.max}) {
            result.min = std::min(result.min, RoundedToBinary64(op, x, y, MPFR_RNDD));
            result.max = std::max(result.max, RoundedToBinary64(op, x, y, MPFR_RNDU));
        }
    }
    return result;
}

QORCldInterval Compute(Op op, const QORCldInterval& a, const QORCldInterval& b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;
    }
    return QORCldInterval();
}

std::string Describe(Op op, const Bounds& a, const Bounds& b)
{
    char text[160];
    std::snprintf(text, sizeof text, "[%a, %a] %s [%a, %a]", a.min, a.max, Name(op), b.min,
                  b.max);
    return text;
}

// Members of [min, max] to test containment at: the endpoints and a few
// interior doubles from random.
std::vector<double> Members(const Bounds& b, std::mt19937_64& random)
{
    std::vector<double> members{b.min, b.max};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2; ++i) {
        const double t = unit(random);
        const double x = b.min * (1 - t) + b.max * t;
        members.push_back(std::isfinite(x) ? std::clamp(x, b.min, b.max) : b.max);
    }
    return members;
}

// Checks every operation on a and b; returns false after the first failure.
bool CheckPair(const Bounds& a, const Bounds& b, std::mt19937_64& random)
{
    for (Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide}) {
        const Bounds expected = Expected(op, a, b);
        volatile double aMin = a.min, aMax = a.max, bMin = b.min, bMax = b.max;
        const QORCldInterval result = Compute(op, QORCldInterval(aMin, aMax),
                                              QORCldInterval(bMin, bMax));
        QORCldRounding::SetNearestMode();
        const bool boundsMatch = result.inf() == expected.min && result.sup() == expected.max;
        EXPECT_TRUE(boundsMatch) << Describe(op, a, b) << " gave [" << std::hexfloat
                                 << result.inf() << ", " << result.sup() << "], expected ["
                                 << expected.min << ", " << expected.max << "]";
        if (!boundsMatch) return false;
        if (op == Op::Divide && ContainsZero(b)) continue; // no enclosure to check
        for (double x : Members(a, random)) {
            for (double y : Members(b, random)) {
                const bool contains = ContainsExact(result.inf(), result.sup(), op, x, y);
                EXPECT_TRUE(contains) << Describe(op, a, b) << " misses " << std::hexfloat << x
                                      << " " << Name(op) << " " << y;
                if (!contains) return false;
            }
        }
    }
    return true;
}

const double kSpecials[] = {0.0,     -0.0,     1.0,       -1.0,    DBL_MAX,  -DBL_MAX,
                            DBL_MIN, -DBL_MIN, 0x1p-1074, -0x1p-1074, 0.1,  -3.0,
                            1e300,   -1e-300,  1 + 0x1p-52};

class IntervalAgainstMpfr : public ::testing::Test
{
protected:
    void TearDown() override { QORCldRounding::SetNearestMode(); }
};

TEST_F(IntervalAgainstMpfr, SpecialOperands)
{
    std::mt19937_64 random(1);
    std::vector<Bounds> intervals;
    for (double x : kSpecials) {
        for (double y : kSpecials) {
            if (x < y || (x == y && std::signbit(x) >= std::signbit(y))) intervals.push_back({x, y});
        }
    }
    ::testing::internal::CaptureStdout();
    bool ok = true;
    for (const Bounds& a : intervals) {
        for (const Bounds& b : intervals) {
            if (ok) ok = CheckPair(a, b, random);
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "consistent operands printed";
}

// A finite double: any sign, exponent and significand, or one near 1 so that
// results cancel and round without overflowing.
double RandomDouble(std::mt19937_64& random)
{
    const std::uint64_t bits = random();
    std::uint64_t exponent = (bits >> 52) & 0x7FF;
    switch (bits % 4) {
    case 0: exponent = exponent % 2047; break;             // anywhere, subnormals included
    case 1: exponent = 1023 - 30 + exponent % 61; break;   // near 1
    case 2: exponent = (bits & 8) ? 2046 - exponent % 4 : exponent % 4; break; // extremes
    default: return kSpecials[(bits >> 8) % (sizeof kSpecials / sizeof *kSpecials)];
    }
    const std::uint64_t pattern =
        (bits & 0x800FFFFFFFFFFFFFull) | (exponent << 52);
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

Bounds RandomInterval(std::mt19937_64& random)
{
    const double x = RandomDouble(random);
    const double y = (random() % 8 == 0) ? x : RandomDouble(random);
    return {std::min(x, y), std::max(x, y)};
}

TEST_F(IntervalAgainstMpfr, RandomOperands)
{
    const unsigned seed = 20261222;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    ::testing::internal::CaptureStdout();
    bool ok = true;
    for (long i = 0; i < kRandomPairs && ok; ++i) {
        const Bounds a = RandomInterval(random), b = RandomInterval(random);
        ok = CheckPair(a, b, random);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "consistent operands printed";
}

} // namespace
