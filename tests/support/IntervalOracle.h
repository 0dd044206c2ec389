// The bounds an interval operation must give, independent of the library: the
// extremes of the endpoint operations, each rounded once to binary64 by MPFR,
// and the exact containment of members' results.
#ifndef QORCLD_TEST_INTERVAL_ORACLE_H
#define QORCLD_TEST_INTERVAL_ORACLE_H

#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "QORCldInterval.h"

namespace interval_oracle {

enum class Op { Add, Subtract, Multiply, Divide };

inline const Op kOps[] = {Op::Add, Op::Subtract, Op::Multiply, Op::Divide};

inline const char* Name(Op op)
{
    switch (op) {
    case Op::Add:
        return "+";
    case Op::Subtract:
        return "-";
    case Op::Multiply:
        return "*";
    case Op::Divide:
        return "/";
    }
    return "?";
}

inline int Apply(Op op, mpfr_t r, const mpfr_t x, const mpfr_t y, mpfr_rnd_t rnd)
{
    switch (op) {
    case Op::Add:
        return mpfr_add(r, x, y, rnd);
    case Op::Subtract:
        return mpfr_sub(r, x, y, rnd);
    case Op::Multiply:
        return mpfr_mul(r, x, y, rnd);
    case Op::Divide:
        return mpfr_div(r, x, y, rnd);
    }
    return 0;
}

// x op y rounded once to binary64 in direction rnd, overflow and subnormals
// included: MPFR restricted to binary64's precision and exponent range.
inline double RoundedToBinary64(Op op, double x, double y, mpfr_rnd_t rnd)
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

// Whether [min, max] contains x op y exactly, for finite x and y. Sums and
// products of doubles are exact at this precision; a quotient is bracketed by
// its roundings down and up, which lie on the same side of any double as the
// quotient itself.
inline bool ContainsExact(double min, double max, Op op, double x, double y)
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

inline bool ContainsZero(const Bounds& b)
{
    return b.min <= 0 && 0 <= b.max;
}

// An interval of extended reals: bounds in order, no NaN, an infinite bound
// only at its own end.
inline bool IsProper(const Bounds& b)
{
    return b.min <= b.max && b.min != INFINITY && b.max != -INFINITY;
}

// The bounds a proper interval operation must have: the extremes of the
// endpoint operations, each rounded outward (rounding is monotone, so the
// extreme of the rounded values is the rounded extreme). As bounds, a zero
// times an infinity is 0, the product of the members the zero stands for, and
// infinity over infinity is left out, since the other endpoint quotients
// reach the extremes. A divisor containing zero gives the whole finite range.
inline Bounds Expected(Op op, const Bounds& a, const Bounds& b)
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
    case Op::Multiply:
        break;
    }
    Bounds result{INFINITY, -INFINITY};
    for (double x : {a.min, a.max}) {
        for (double y : {b.min, b.max}) {
            if (op == Op::Multiply && (x == 0.0 || y == 0.0)) {
                result.min = std::min(result.min, 0.0);
                result.max = std::max(result.max, 0.0);
                continue;
            }
            if (op == Op::Divide && std::isinf(x) && std::isinf(y)) continue;
            result.min = std::min(result.min, RoundedToBinary64(op, x, y, MPFR_RNDD));
            result.max = std::max(result.max, RoundedToBinary64(op, x, y, MPFR_RNDU));
        }
    }
    return result;
}

inline std::string Describe(Op op, const Bounds& a, const Bounds& b)
{
    char text[160];
    std::snprintf(text, sizeof text, "[%a, %a] %s [%a, %a]", a.min, a.max, Name(op), b.min, b.max);
    return text;
}

// Empty when result is what op on the proper intervals a and b must give:
// the expected bounds, and a result containing that of every pair of finite
// members named; otherwise what is wrong.
inline std::string Mismatch(Op op, const Bounds& a, const Bounds& b, const QORCldInterval& result,
                            const std::vector<double>& aMembers,
                            const std::vector<double>& bMembers)
{
    const Bounds expected = Expected(op, a, b);
    if (result.inf() != expected.min || result.sup() != expected.max) {
        char text[160];
        std::snprintf(text, sizeof text, " gave [%a, %a], expected [%a, %a]", result.inf(),
                      result.sup(), expected.min, expected.max);
        return Describe(op, a, b) + text;
    }
    if (op == Op::Divide && ContainsZero(b)) return ""; // no enclosure to check
    for (double x : aMembers)
        for (double y : bMembers)
            if (std::isfinite(x) && std::isfinite(y)
                && !ContainsExact(result.inf(), result.sup(), op, x, y)) {
                char text[100];
                std::snprintf(text, sizeof text, " misses %a %s %a", x, Name(op), y);
                return Describe(op, a, b) + text;
            }
    return "";
}

inline QORCldInterval Compute(Op op, const QORCldInterval& a, const QORCldInterval& b)
{
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Subtract:
        return a - b;
    case Op::Multiply:
        return a * b;
    case Op::Divide:
        return a / b;
    }
    return QORCldInterval();
}

} // namespace interval_oracle

#endif
