// Whether the C runtime's std::fma is correctly rounded, for the tests that
// use it as the reference of the library's fused multiply-add stages.
#ifndef QORCLD_TEST_RUNTIME_FMA_H
#define QORCLD_TEST_RUNTIME_FMA_H

#include <gmpxx.h>

#include <cmath>
#include <cstdio>

#include "PredicateCases.h"

namespace runtime_fma {

// Whether this runtime's std::fma rounds a b + c correctly, each result the
// double nearest the exact one (from GMP), on random operands whose products
// span the normal and the subnormal range. Where fused multiply-adds are not
// instructions the call is the C runtime's emulation, and MinGW-w64's is not
// correctly rounded (it misses on about 2 % of random operands, a third of
// those with subnormal results): the fused variants can only be checked where
// the reference they run on is right. The library never calls that
// emulation; its fused object is built for processors that have the
// instruction.
inline bool Check()
{
    predicate_testing::Generator g(20261231);
    for (int n = 0; n < 20000; ++n) {
        volatile double a = std::ldexp(g.Uniform(-1, 1), g.Integer(-600, 600));
        volatile double b = std::ldexp(g.Uniform(-1, 1), g.Integer(-500, 0));
        volatile double c = -(a * b);
        const double fused = std::fma(a, b, c);
        const mpq_class exact = mpq_class(a) * mpq_class(b) + mpq_class(c);
        const mpq_class error = abs(exact - mpq_class(fused));
        for (const double neighbour :
             {std::nextafter(fused, -INFINITY), std::nextafter(fused, INFINITY)})
            if (std::isfinite(neighbour) && abs(exact - mpq_class(neighbour)) < error) return false;
    }
    return true;
}

// The check, made once; says so when the fused variants go unchecked.
inline bool IsCorrectlyRounded()
{
    static const bool correct = [] {
        const bool checked = Check();
        if (!checked)
            std::printf("std::fma is not correctly rounded in this runtime: the fused variants "
                        "are not checked\n");
        return checked;
    }();
    return correct;
}

} // namespace runtime_fma

#endif
