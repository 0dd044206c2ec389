// The sign of x * y - z * w for ring numbers, as the field extension's
// comparisons need it: from a floating-point estimate when its error bound
// proves the sign, else from the exact difference that the ring's operators
// form, kept on the stack when it is short. Internal to the library; never
// installed.
#ifndef QORCLD_CROSS_PRODUCT_SIGN_H
#define QORCLD_CROSS_PRODUCT_SIGN_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QORCldFloatRingExtension.h"
#include "arithmetic/Binary64.h"
#include "numbers/RingArithmetic.h"
#include "numbers/RingBuffers.h"

namespace qorcld {

// Returned by ExactCrossSign when its products or their difference could not
// obtain memory.
constexpr int kUnorderedSign = 2;

// The value of the least significant set bit of a normal double.
inline double LowestSetBit(double x)
{
    const std::uint64_t bits = BitsOf(x);
    const std::uint64_t exponentField = (bits >> 52) & 0x7FF;
    const std::uint64_t significand = (bits & 0xFFFFFFFFFFFFFull) | (std::uint64_t{1} << 52);
    // The unit of the significand's last place, 2^(exponent - 52): a normal
    // double itself whenever exponentField exceeds 52.
    const double unit = DoubleOf((exponentField - 52) << 52);
    return unit * static_cast<double>(significand & (~significand + 1));
}

// Whether x may enter the estimate: not empty; the lone zero, or nonzero
// components of magnitude within [2^-200, 2^200], nonoverlapping and in
// increasing magnitude (each lies below the least significant bit of the
// next). On such operands the ring's products and sums that the field's
// comparisons are defined by are exact: no product's roundoff underflows
// (products of components are at least 2^-400 and multiples of 2^-504), and
// no split or sum overflows (all magnitudes stay below 2^420). Their results
// are expansions again, whose largest component has the sign of the value.
inline bool IsOrdinaryExpansion(const QORCldFloatRingExtension& x)
{
    const int n = x.GetComponentCount();
    const double* c = x.GetComponents();
    if (n == 0) return false;
    if (n == 1 && c[0] == 0.0) return true;
    for (int i = 0; i < n; ++i) {
        const double magnitude = std::fabs(c[i]);
        // Also false for zero, infinities and NaN.
        if (!(magnitude >= 0x1p-200 && magnitude <= 0x1p200)) return false;
        if (i > 0 && !(std::fabs(c[i - 1]) < LowestSetBit(c[i]))) return false;
    }
    return true;
}

// A part's value summed from its smallest component up, and 2 |largest|,
// which bounds the sum of the components' magnitudes of an expansion (those
// below the largest add up to less than its least significant bit).
struct ExpansionEstimate {
    double value;
    double magnitude;
};

inline ExpansionEstimate EstimateOf(const QORCldFloatRingExtension& x)
{
    const int n = x.GetComponentCount();
    const double* c = x.GetComponents();
    double value = c[0];
    for (int i = 1; i < n; ++i) value += c[i];
    return ExpansionEstimate{value, 2.0 * std::fabs(c[n - 1])};
}

// +1 or -1 when the estimate of X = x * y - z * w proves the sign of X, 0
// when it cannot. The operands must be ordinary (IsOrdinaryExpansion) and the
// thread must round to nearest.
//
// Error bound, with u = 2^-53, n the largest component count and
// g = 2(n - 1)u >= gamma(n - 1): each estimate p of a part P errs by at most
// g M_P, where M_P = 2 |largest| >= sum of |components| >= |P| (recursive
// summation). Then |xy - XY| <= (2g + g^2) M_x M_y for the estimates, the
// rounding of the two products and their difference adds at most
// u(2 + u)(1 + g)^2 (M_x M_y + M_z M_w), and in all |x - X| <= (3u + 3g) T with
// T = M_x M_y + M_z M_w. The bound computed below, (8n - 4)u T = (4u + 4g) T
// rounded three times, is at least that. Ordinary operands keep every product
// above 2^-600 and below 2^420, so no operation here underflows or overflows.
inline int EstimatedCrossSign(const QORCldFloatRingExtension& x, const QORCldFloatRingExtension& y,
                              const QORCldFloatRingExtension& z, const QORCldFloatRingExtension& w)
{
    const ExpansionEstimate ex = EstimateOf(x), ey = EstimateOf(y);
    const ExpansionEstimate ez = EstimateOf(z), ew = EstimateOf(w);
    const int n = std::max({x.GetComponentCount(), y.GetComponentCount(), z.GetComponentCount(),
                            w.GetComponentCount()});
    const double difference = ex.value * ey.value - ez.value * ew.value;
    const double bound =
        (8.0 * n - 4.0) * 0x1p-53 * (ex.magnitude * ey.magnitude + ez.magnitude * ew.magnitude);
    if (difference > bound) return 1;
    if (-difference > bound) return -1;
    return 0;
}

// -1, 0 or +1 as the largest component of (x * y) - (z * w), both products and
// their difference formed as the ring's operators form them, in scratch
// space; kUnorderedSign when that space could not be obtained. The thread
// must round to nearest.
inline int ExactCrossSign(const QORCldFloatRingExtension& x, const QORCldFloatRingExtension& y,
                          const QORCldFloatRingExtension& z, const QORCldFloatRingExtension& w)
{
    const int nx = x.GetComponentCount(), ny = y.GetComponentCount();
    const int nz = z.GetComponentCount(), nw = w.GetComponentCount();
    const long long leftCapacity = RingProductCapacity(nx, ny);
    const long long rightCapacity = RingProductCapacity(nz, nw);
    ScratchBuffer<> left(leftCapacity), right(rightCapacity);
    ScratchBuffer<> partial(RingPartialCapacity(std::max(nx, nz)));
    ScratchBuffer<2 * kInlineComponents + 1> difference(leftCapacity + rightCapacity + 1);
    if (!left.Components() || !right.Components() || !partial.Components()
        || !difference.Components())
        return kUnorderedSign;
    const int leftCount = RingProduct(nx, x.GetComponents(), ny, y.GetComponents(),
                                      left.Components(), partial.Components());
    const int rightCount = RingProduct(nz, z.GetComponents(), nw, w.GetComponents(),
                                       right.Components(), partial.Components());
    const int count = RingDifference(leftCount, left.Components(), rightCount, right.Components(),
                                     difference.Components());
    const double largest = difference.Components()[count - 1];
    if (largest < 0.0) return -1;
    return largest > 0.0 ? 1 : 0;
}

} // namespace qorcld

#endif
