// OnSmallLattice at its boundaries: the largest magnitude that still allows
// a quantum of 1, the next power of two that doubles it, dyadic and huge
// scales, inexact and non-finite differences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/SmallLattice.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct LatticeCase {
    const char* name;
    double d[3];
    double tail[3];
    bool accepted;
};

// With 9 bits: the differences must be multiples of q = 2^(e - 9), where the
// largest magnitude lies in [2^(e-1), 2^e).
const LatticeCase kCases[] = {
    {"integers below 2^9: q = 1", {511, -3, 0}, {0, 0, 0}, true},
    {"largest 2^9: q = 2 takes even integers", {512, -4, 6}, {0, 0, 0}, true},
    {"largest 2^9: q = 2 refuses an odd one", {512, -3, 6}, {0, 0, 0}, false},
    {"a half beside 511: q = 1", {511, 0.5, 0}, {0, 0, 0}, false},
    {"a half beside 255: q = 1/2", {255, 0.5, -0.0}, {0, 0, 0}, true},
    {"dyadic grid, q = 2^-69", {511 * 0x1p-69, 0x1p-69, -7 * 0x1p-69}, {0, 0, 0}, true},
    {"smallest largest magnitude", {0x1p-100, 0x1p-101, 0}, {0, 0, 0}, true},
    {"largest magnitude below 2^-100", {0x1p-101, 0, 0}, {0, 0, 0}, false},
    {"largest magnitude just below 2^100", {0x1.ffp99, 0x1p91, 0}, {0, 0, 0}, true},
    {"largest magnitude 2^100", {0x1p100, 0, 0}, {0, 0, 0}, false},
    {"all zero", {0, -0.0, 0}, {0, 0, 0}, false},
    {"an inexact difference", {3, 2, 1}, {0, 0x1p-60, 0}, false},
    {"a NaN tail", {3, 2, 1}, {0, kNaN, 0}, false},
    {"an infinite difference with a NaN tail", {kInfinity, 2, 1}, {kNaN, 0, 0}, false},
};

TEST(SmallLattice, Boundaries)
{
    for (const LatticeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Run-time copies: the test must not be folded at compile time.
        volatile double source[6] = {c.d[0], c.d[1], c.d[2], c.tail[0], c.tail[1], c.tail[2]};
        const double d[3] = {source[0], source[1], source[2]};
        const double tail[3] = {source[3], source[4], source[5]};
        EXPECT_EQ(qorcld::OnSmallLattice(d, tail, 9), c.accepted);
    }
}

} // namespace
