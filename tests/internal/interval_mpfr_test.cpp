// Interval arithmetic against MPFR: each bound must be MPFR's correctly
// rounded value of the extreme endpoint operation, and the result must
// contain the exact result at endpoints and interior members; infinite
// bounds included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "IntervalOracle.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "TestScale.h"

namespace {

using namespace interval_oracle;

const long kRandomPairs = testscale::Cases(40000);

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
    for (Op op : kOps) {
        volatile double aMin = a.min, aMax = a.max, bMin = b.min, bMax = b.max;
        const QORCldInterval result =
            Compute(op, QORCldInterval(aMin, aMax), QORCldInterval(bMin, bMax));
        QORCldRounding::SetNearestMode();
        const std::string mismatch =
            Mismatch(op, a, b, result, Members(a, random), Members(b, random));
        EXPECT_EQ(mismatch, "");
        if (!mismatch.empty()) return false;
    }
    return true;
}

const double kSpecials[] = {0.0,     -0.0,     1.0,         -1.0,       DBL_MAX,  -DBL_MAX,
                            DBL_MIN, -DBL_MIN, 0x1p-1074,   -0x1p-1074, 0.1,      -3.0,
                            1e300,   -1e-300,  1 + 0x1p-52, INFINITY,   -INFINITY};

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
            const bool ordered = x < y || (x == y && std::signbit(x) >= std::signbit(y));
            if (ordered && IsProper({x, y})) intervals.push_back({x, y});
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
    case 0:
        exponent = exponent % 2047;
        break; // anywhere, subnormals included
    case 1:
        exponent = 1023 - 30 + exponent % 61;
        break; // near 1
    case 2:
        exponent = (bits & 8) ? 2046 - exponent % 4 : exponent % 4;
        break; // extremes
    default:
        return kSpecials[(bits >> 8) % (sizeof kSpecials / sizeof *kSpecials)];
    }
    const std::uint64_t pattern = (bits & 0x800FFFFFFFFFFFFFull) | (exponent << 52);
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

// A proper interval: an infinite bound only at its own end.
Bounds RandomInterval(std::mt19937_64& random)
{
    for (;;) {
        const double x = RandomDouble(random);
        const double y = (random() % 8 == 0) ? x : RandomDouble(random);
        const Bounds b{std::min(x, y), std::max(x, y)};
        if (IsProper(b)) return b;
    }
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
