// The in-sphere test's sign against the exact GMP evaluation on inputs on
// and next to a sphere: integer points of spheres, scaled by powers of two and
// shifted, some moved by a few ulps, with duplicated and permuted points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "BitPatterns.h"
#include "ExactOracle.h"
#include "PredicateTesting.h"
#include "kernel/QORCldExactKernel.h"
#include "TestScale.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Generator;

// v exactly: mpz_class converts from long, which has 32 bits on Windows.
mpz_class FromInt64(std::int64_t v)
{
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : v;
    mpz_class x;
    mpz_import(x.get_mpz_t(), 1, 1, sizeof magnitude, 0, 0, &magnitude);
    return v < 0 ? mpz_class(-x) : x;
}

// The oracle's 4x4 expansion against its general cofactor recursion.
TEST(InSphereDifferential, OracleExpansionsAgree)
{
    std::mt19937_64 random(7);
    for (int n = 0; n < 2000; ++n) {
        oracle::Matrix m(4, std::vector<mpz_class>(4));
        for (auto& row : m)
            for (mpz_class& x : row)
                x = FromInt64(static_cast<std::int64_t>(random() >> 1) - (std::int64_t{1} << 62));
        EXPECT_EQ(oracle::Determinant4(m), oracle::Determinant(m));
    }
}

TEST(InSphereDifferential, SignsAgreeWithGmpNearSpheres)
{
    const std::uint64_t seed = 20240611;
    const long cases = testscale::Cases(1000000);
    RecordProperty("seed", std::to_string(seed));
    Generator generator(seed);

    // Stage C forced to accept: it returns something else than the predicate
    // exactly when the predicate's stage C refused and the exact stage decided.
    QORCldExactKernel stageCAccepts = _PredicatesKernel;
    stageCAccepts._InSphereErrBoundC = -INFINITY;

    long disagreements = 0, exactDecided = 0, zeros = 0;
    for (long n = 0; n < cases; ++n) {
        Case<3, 5> in;
        while (!CosphericalCase(generator, in)) {
        }
        if (n % 4 != 0) Disturb(generator, in);
        const double result = _PredicatesKernel.InSphere(in[0].data(), in[1].data(), in[2].data(),
                                                         in[3].data(), in[4].data());
        const int expected = oracle::InSphereSign(in[0].data(), in[1].data(), in[2].data(),
                                                  in[3].data(), in[4].data());
        if (predicate_testing::Sign(result) != expected && ++disagreements <= 10) {
            ADD_FAILURE() << "case " << n << std::hexfloat << ": result " << result
                          << ", exact sign " << expected;
        }
        const double forced = stageCAccepts.InSphere(in[0].data(), in[1].data(), in[2].data(),
                                                     in[3].data(), in[4].data());
        if (!SameBits(result, forced)) ++exactDecided;
        if (expected == 0) ++zeros;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GE(exactDecided, cases / 100);
    std::printf("seed %llu: %ld cases, %ld zero, %ld decided by the exact stage\n",
                static_cast<unsigned long long>(seed), cases, zeros, exactDecided);
}

} // namespace
