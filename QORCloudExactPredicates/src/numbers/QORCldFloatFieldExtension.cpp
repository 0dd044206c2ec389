// The field extension: quotient rules, power-of-two normalisation and exact
// comparisons, all on the ring extension's operators.
//
// Built with -frounding-math, like the ring extension: the few double
// operations here (the scale factor, to_double's quotient) run after the
// switch to round-to-nearest and read their operands after it.
#include "QORCldFloatFieldExtension.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "QORCldRounding.h"
#include "arithmetic/Binary64.h"
#include "numbers/CrossProductSign.h"
#include "numbers/RingArithmetic.h"
#include "numbers/RingBuffers.h"

namespace {

using qorcld::kUnorderedSign;

// GetLog2 truncated toward zero. Only an infinite or NaN largest component
// gives a log2 outside the int range, where a plain conversion is undefined;
// it counts as INT_MIN, which Normalize then treats like a zero part.
int TruncatedExponent(double log2)
{
    if (!(std::fabs(log2) < 2147483648.0)) return INT_MIN;
    return static_cast<int>(log2);
}

// 2^k exactly, for 1 <= |k| <= 1000: q factors 2^30 and then 2^r, r < 30,
// inverted for negative k (2^-1000 is still a normal double, so exactly).
double PowerOfTwo(int k)
{
    const int magnitude = k < 0 ? -k : k;
    double f = 1.0;
    for (int i = 0; i < magnitude / 30; ++i) f *= 1073741824.0;
    f *= static_cast<double>(1 << (magnitude % 30));
    if (k < 0) f = 1.0 / f;
    return f;
}

// A part's components as the ring's arithmetic reads them (count 0: empty).
struct Expansion {
    int count;
    const double* components;
};

Expansion Of(const QORCldFloatRingExtension& x)
{
    return Expansion{x.GetComponentCount(), x.GetComponents()};
}

// What a part of a result is formed from: x * y, x + y or x - y, or -x, each
// as the ring's operator forms it.
struct ProductOf {
    Expansion x, y;
};
struct SumOf {
    Expansion x, y;
    bool subtract;
};
struct NegationOf {
    Expansion x;
};

// A part of a result while it is formed, in scratch space (on the stack when
// it is short); empty when that space could not be obtained.
class FormedPart
{
public:
    explicit FormedPart(const ProductOf& product)
        : _Room(qorcld::RingProductCapacity(product.x.count, product.y.count)), _Count(0)
    {
        const Expansion& x = product.x;
        const Expansion& y = product.y;
        qorcld::ScratchBuffer<> partial(y.count > 1 ? qorcld::RingPartialCapacity(x.count) : 0);
        if (!_Room.Components() || !partial.Components()) return;
        _Count = qorcld::RingProduct(x.count, x.components, y.count, y.components,
                                     _Room.Components(), partial.Components());
    }
    // Left empty unless formed is set.
    explicit FormedPart(const SumOf& sum, bool formed = true)
        : _Room(formed ? qorcld::RingSumCapacity(sum.x.count, sum.y.count) : 0), _Count(0)
    {
        if (!formed || !_Room.Components()) return;
        _Count = sum.subtract ? qorcld::RingDifference(sum.x.count, sum.x.components, sum.y.count,
                                                       sum.y.components, _Room.Components())
                              : qorcld::RingSum(sum.x.count, sum.x.components, sum.y.count,
                                                sum.y.components, _Room.Components());
    }
    // The components negated in their order, as the ring's unary minus does.
    explicit FormedPart(const NegationOf& negation) : _Room(negation.x.count), _Count(0)
    {
        if (!_Room.Components()) return;
        for (int i = 0; i < negation.x.count; ++i)
            _Room.Components()[i] = -negation.x.components[i];
        _Count = negation.x.count;
    }

    Expansion View() const { return Expansion{_Count, _Room.Components()}; }

private:
    qorcld::ScratchBuffer<> _Room;
    int _Count;
};

bool HasOrdinaryParts(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b)
{
    return qorcld::IsOrdinaryExpansion(a.GetNumerator())
        && qorcld::IsOrdinaryExpansion(a.GetDenominator())
        && qorcld::IsOrdinaryExpansion(b.GetNumerator())
        && qorcld::IsOrdinaryExpansion(b.GetDenominator());
}

// The sign of a.numerator * b.denominator - b.numerator * a.denominator, or
// kUnorderedSign; the parts must be ordinary.
int CrossSign(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b)
{
    const int estimated = qorcld::EstimatedCrossSign(a.GetNumerator(), b.GetDenominator(),
                                                     b.GetNumerator(), a.GetDenominator());
    if (estimated != 0) return estimated;
    return qorcld::ExactCrossSign(a.GetNumerator(), b.GetDenominator(), b.GetNumerator(),
                                  a.GetDenominator());
}

// compare's answer, or kUnorderedSign when it could not be computed. The
// thread must round to nearest.
//
// compare is the sign of a - b formed and normalised by operator-. When every
// part is ordinary that sign is known without forming it: operator- forms
// either (an - bn) / ad, when the denominators are equal, or
// (an bd - bn ad) / (ad bd), exactly in both cases (see IsOrdinaryExpansion),
// and normalisation multiplies both parts by one power of two 2^s. The
// difference's parts are multiples of 2^-504 below 2^420, so their largest
// components lie within [2^-505, 2^425], the shift s is at least 150 - 425,
// and both parts stay normal and exact. Its sign is therefore
// sign(an bd - bn ad) sign(ad) sign(bd) in either case (with ad = bd, the
// first equals sign(an - bn) sign(ad)), and 0 when a denominator is zero.
int OrderOf(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b)
{
    if (!HasOrdinaryParts(a, b)) return (a - b).sign();
    const int denominators = a.GetDenominator().sign() * b.GetDenominator().sign();
    if (denominators == 0) return 0;
    const int cross = CrossSign(a, b);
    return cross == kUnorderedSign ? kUnorderedSign : cross * denominators;
}

} // namespace

QORCldFloatFieldExtension::QORCldFloatFieldExtension() : _Numerator(0.0), _Denominator(1.0) {}

QORCldFloatFieldExtension::QORCldFloatFieldExtension(double x) : _Numerator(x), _Denominator(1.0) {}

QORCldFloatFieldExtension::QORCldFloatFieldExtension(int numeratorCount, const double* numerator,
                                                     int denominatorCount,
                                                     const double* denominator)
{
    qorcld::RingAccess::Assign(_Numerator, numeratorCount, numerator);
    qorcld::RingAccess::Assign(_Denominator, denominatorCount, denominator);
    Normalize();
}

QORCldFloatFieldExtension::QORCldFloatFieldExtension(const QORCldFloatFieldExtension& other)
    : QORCldFloatFieldExtension(
        other._Numerator.GetComponentCount(), other._Numerator.GetComponents(),
        other._Denominator.GetComponentCount(), other._Denominator.GetComponents())
{
}

QORCldFloatFieldExtension::~QORCldFloatFieldExtension() {}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator=(
    const QORCldFloatFieldExtension& other)
{
    if (&other != this) {
        qorcld::RingAccess::Assign(_Numerator, other._Numerator.GetComponentCount(),
                                   other._Numerator.GetComponents());
        qorcld::RingAccess::Assign(_Denominator, other._Denominator.GetComponentCount(),
                                   other._Denominator.GetComponents());
    }
    Normalize();
    return QORCldFloatFieldExtension(*this);
}

// Each arithmetic operator forms the parts of its result by the ring's steps
// in scratch space and returns their normalised quotient: only the two parts
// of the result obtain buffers, sized to their counts as copies are.

QORCldFloatFieldExtension QORCldFloatFieldExtension::_AddOrSubtract(
    const QORCldFloatFieldExtension& other, bool subtract) const
{
    const Expansion an = Of(_Numerator), ad = Of(_Denominator);
    const Expansion bn = Of(other._Numerator), bd = Of(other._Denominator);
    // Equal denominators (proven so: a difference that could not be formed
    // does not count) need only the sum of the numerators.
    const FormedPart denominatorDifference(SumOf{ad, bd, true});
    const Expansion difference = denominatorDifference.View();
    if (difference.count == 1 && difference.components[0] == 0.0) {
        const FormedPart numerator(SumOf{an, bn, subtract});
        return QORCldFloatFieldExtension(numerator.View().count, numerator.View().components,
                                         ad.count, ad.components);
    }
    const FormedPart denominator(ProductOf{ad, bd});
    const FormedPart t1(ProductOf{an, bd}), t2(ProductOf{bn, ad});
    // A cross product that could not be formed would enter the sum as zero
    // and give a wrong value: the numerator is then left empty, zero.
    const bool formed = t1.View().count > 0 && t2.View().count > 0;
    const FormedPart numerator(SumOf{t1.View(), t2.View(), subtract}, formed);
    return QORCldFloatFieldExtension(numerator.View().count, numerator.View().components,
                                     denominator.View().count, denominator.View().components);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator+(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return _AddOrSubtract(other, false);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator-(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return _AddOrSubtract(other, true);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator-() const
{
    QORCldRounding::SetNearestMode();
    const FormedPart numerator(NegationOf{Of(_Numerator)});
    return QORCldFloatFieldExtension(numerator.View().count, numerator.View().components,
                                     _Denominator.GetComponentCount(),
                                     _Denominator.GetComponents());
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator*(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const FormedPart denominator(ProductOf{Of(_Denominator), Of(other._Denominator)});
    const FormedPart numerator(ProductOf{Of(_Numerator), Of(other._Numerator)});
    return QORCldFloatFieldExtension(numerator.View().count, numerator.View().components,
                                     denominator.View().count, denominator.View().components);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator/(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const FormedPart denominator(ProductOf{Of(_Denominator), Of(other._Numerator)});
    const FormedPart numerator(ProductOf{Of(_Numerator), Of(other._Denominator)});
    return QORCldFloatFieldExtension(numerator.View().count, numerator.View().components,
                                     denominator.View().count, denominator.View().components);
}

// this = this + other would copy the sum into this and return one more copy;
// taking the sum's parts over and normalising them, as the assignment does,
// gives the same number.
void QORCldFloatFieldExtension::operator+=(const QORCldFloatFieldExtension& other)
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension sum = *this + other;
    qorcld::RingAccess::Swap(_Numerator, sum._Numerator);
    qorcld::RingAccess::Swap(_Denominator, sum._Denominator);
    Normalize();
}

void QORCldFloatFieldExtension::operator-=(const QORCldFloatFieldExtension& other)
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension difference = *this - other;
    qorcld::RingAccess::Swap(_Numerator, difference._Numerator);
    qorcld::RingAccess::Swap(_Denominator, difference._Denominator);
    Normalize();
}

Sign QORCldFloatFieldExtension::sign() const
{
    return static_cast<Sign>(_Numerator.sign() * _Denominator.sign());
}

unsigned char QORCldFloatFieldExtension::isPositive() const
{
    return sign() == PositiveSign;
}

unsigned char QORCldFloatFieldExtension::isNegative() const
{
    return sign() == NegativeSign;
}

// A cross product that could not obtain its buffer is empty, and the ring's
// comparisons answer "unordered" when their own difference could not: so do
// these, claiming no relation (== 0, != 1, < 0, > 0, compare ZeroSign).
unsigned char QORCldFloatFieldExtension::operator==(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    // Ordinary parts make both cross products exact: equal exactly when
    // their difference is zero.
    if (HasOrdinaryParts(*this, other)) return CrossSign(*this, other) == 0;
    const QORCldFloatRingExtension left = _Numerator * other._Denominator;
    const QORCldFloatRingExtension right = other._Numerator * _Denominator;
    return left.GetComponentCount() > 0 && right.GetComponentCount() > 0 && left == right;
}

unsigned char QORCldFloatFieldExtension::operator!=(const QORCldFloatFieldExtension& other) const
{
    return !(*this == other);
}

unsigned char QORCldFloatFieldExtension::operator<(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return OrderOf(*this, other) == NegativeSign;
}

unsigned char QORCldFloatFieldExtension::operator>(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return OrderOf(*this, other) == PositiveSign;
}

int QORCldFloatFieldExtension::GetMaxExponent() const
{
    QORCldRounding::SetNearestMode();
    const int numeratorExponent = TruncatedExponent(_Numerator.GetLog2());
    const int denominatorExponent = TruncatedExponent(_Denominator.GetLog2());
    return numeratorExponent > denominatorExponent ? numeratorExponent : denominatorExponent;
}

void QORCldFloatFieldExtension::ShiftExponents(int k)
{
    QORCldRounding::SetNearestMode();
    if (k < -1000) k = -1000;
    if (k > 1000) k = 1000;
    if (k == 0) return;
    // The product splits its factor, multiplying it by 2^27 + 1: a factor
    // above 2^996 would overflow there and turn the parts into NaN, so a
    // larger shift up is made in two steps.
    const int first = k > 996 ? k / 2 : k;
    _MultiplyParts(PowerOfTwo(first));
    if (first != k) _MultiplyParts(PowerOfTwo(k - first));
}

// Each part times the one-component number factor, as the ring's product
// forms it.
void QORCldFloatFieldExtension::_MultiplyParts(double factor)
{
    const Expansion scale{1, &factor};
    const FormedPart numerator(ProductOf{Of(_Numerator), scale});
    const FormedPart denominator(ProductOf{Of(_Denominator), scale});
    qorcld::RingAccess::Assign(_Numerator, numerator.View().count, numerator.View().components);
    qorcld::RingAccess::Assign(_Denominator, denominator.View().count,
                               denominator.View().components);
}

// Normalisation rescales only when the larger truncated log2 of the parts'
// largest components, E, leaves -120..150. That log2, log(|c|) / log(2.0),
// lies within a few units in the last place of the exact log2 |c|, which is
// in [k, k + 1) for k the binary exponent of c; its truncation toward zero is
// therefore in [k - 1, k + 2], and E in [K - 1, K + 2] for K the larger k of
// the nonzero parts. K within -119..148 thus proves E in range without a
// logarithm. A zero or empty part counts -100000000 and is never the larger
// (both zero count as 0); a subnormal, infinite or NaN largest component
// takes the logarithms.
bool QORCldFloatFieldExtension::_ExponentCertainlyInRange() const
{
    int largest = INT_MIN;
    for (const QORCldFloatRingExtension* part : {&_Numerator, &_Denominator}) {
        const int count = part->GetComponentCount();
        if (count == 0 || part->GetComponents()[count - 1] == 0.0) continue;
        const std::uint64_t bits = qorcld::BitsOf(part->GetComponents()[count - 1]);
        const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
        if (exponentField == 0 || exponentField == 0x7FF) return false;
        largest = std::max(largest, exponentField - 1023);
    }
    return largest == INT_MIN || (largest >= -119 && largest <= 148);
}

void QORCldFloatFieldExtension::Normalize()
{
    QORCldRounding::SetNearestMode();
    if (_Numerator.IsZero()) {
        const double zero = 0.0, one = 1.0;
        qorcld::RingAccess::Assign(_Numerator, 1, &zero);
        qorcld::RingAccess::Assign(_Denominator, 1, &one);
    }
    if (_ExponentCertainlyInRange()) return;
    int exponent = GetMaxExponent();
    // Both parts zero (or not finite): nothing to rescale.
    if (static_cast<double>(exponent) < -1000000.0) exponent = 0;
    if (exponent < -1000) exponent = -1000;
    if (exponent > 1000) exponent = 1000;
    if (exponent < -120) ShiftExponents(150 - exponent);
    if (exponent > 150) ShiftExponents(150 - exponent);
}

void QORCldFloatFieldExtension::Approximate()
{
    QORCldRounding::SetNearestMode();
    _Numerator.Approximate();
    _Denominator.Approximate();
}

Sign compare(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b)
{
    QORCldRounding::SetNearestMode();
    const int order = OrderOf(a, b);
    return order == kUnorderedSign ? ZeroSign : static_cast<Sign>(order);
}

double to_double(const QORCldFloatFieldExtension& a)
{
    QORCldRounding::SetNearestMode();
    const double numerator = a.GetNumerator();
    const double denominator = a.GetDenominator();
    return numerator / denominator;
}
