// What every fuzz target shares: the entry point that libFuzzer (or the
// corpus replay) calls, the report of a finding, and doubles of every kind.
#ifndef QORCLD_FUZZ_TARGET_H
#define QORCLD_FUZZ_TARGET_H

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PredicateCases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

using predicate_testing::Generator;

// Reports a finding and stops: libFuzzer saves the input that found it, and
// a replay of the corpus fails.
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline const double kSpecialDoubles[] = {
    0.0,      -0.0,      1.0,     -1.0,     0.5,       3.0,        0.1,         -0.3,
    DBL_MAX,  -DBL_MAX,  DBL_MIN, -DBL_MIN, 0x1p-1074, -0x1p-1074, 1 + 0x1p-52, 1 - 0x1p-53,
    INFINITY, -INFINITY, NAN,     0x1p1023, 0x1p-1022, 0x1p500,    0x1p-500,    1e300};

// Any double: an arbitrary bit pattern (NaN, infinities and subnormals
// included), a small integer, a short dyadic fraction at any scale, or a
// value that breaks arithmetic.
inline double AnyDouble(Generator& g)
{
    switch (g.Index(4)) {
    case 0: {
        const std::uint64_t bits = g.Bits();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    case 1:
        return g.Integer(-1000, 1000);
    case 2: {
        const double numerator = g.Integer(-(1 << 20), 1 << 20);
        return std::ldexp(numerator, g.Integer(-1100, 1050));
    }
    default:
        return kSpecialDoubles[g.Index(sizeof kSpecialDoubles / sizeof *kSpecialDoubles)];
    }
}

} // namespace fuzz

#endif
