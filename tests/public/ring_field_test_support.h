// Shared by the ring and field extension tests: the number oracle, the
// expansion invariants, the allocation-failure harness, and random operands.
#ifndef QORCLD_TEST_RING_FIELD_SUPPORT_H
#define QORCLD_TEST_RING_FIELD_SUPPORT_H

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "AllocationFailure.h"
#include "BitPatterns.h"
#include "ExpansionChecks.h"
#include "NumberOracle.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"
#include "QORCldRounding.h"
#include "TestScale.h"
#include "ThreadRounding.h"

namespace ringtest {

using namespace number_oracle;
using testscale::Cases;

// Nonoverlapping, increasing magnitude, no zero component but a lone zero.
inline ::testing::AssertionResult IsExpansion(const QORCldFloatRingExtension& x)
{
    const int n = x.GetComponentCount();
    const double* c = x.GetComponents();
    if (n == 0) return ::testing::AssertionFailure() << "empty";
    if (expansion::IsNonoverlapping(n, c) && expansion::IsZeroEliminated(n, c))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << expansion::Describe(n, c) << " overlaps, is out of order or holds a zero";
}

// A double of random sign and 53-bit significand with magnitude in
// [2^lowExponent, 2^(highExponent + 1)).
inline double RandomDouble(std::mt19937_64& random, int lowExponent, int highExponent)
{
    std::uniform_int_distribution<int> exponent(lowExponent, highExponent);
    const double significand = static_cast<double>((random() >> 11) | (std::uint64_t{1} << 52));
    const double magnitude = std::ldexp(significand, exponent(random) - 52);
    return (random() & 1) ? magnitude : -magnitude;
}

// Puts the thread in downward rounding through the library's record, as
// interval arithmetic leaves it.
inline void LeaveThreadRoundingDownward()
{
    QORCldRounding::SetMinusInfinityMode();
}

inline bool ThreadRoundsToNearest()
{
    return rounding::ThreadRoundsIn(QORCldRounding::NearestMode);
}

} // namespace ringtest

#endif
