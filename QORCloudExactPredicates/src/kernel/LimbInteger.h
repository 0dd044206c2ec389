// Two's complement integers of 64-bit limbs for the exact stage of the sign
// predicates: widths fixed at compile time by a proven bit bound, or sized at
// run time on the caller's stack, with one set of operations for both.
#ifndef QORCLD_LIMB_INTEGER_H
#define QORCLD_LIMB_INTEGER_H

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "arithmetic/Binary64.h"

namespace qorcld {

// Loops over the limbs of fixed widths unroll into straight-line code
// (their counts are constants once inlined); run-time widths unroll in part.
#if defined(__clang__) || defined(__GNUC__)
#define QORCLD_UNROLL _Pragma("GCC unroll 16")
#else
#define QORCLD_UNROLL
#endif

using Limb = std::uint64_t;
__extension__ typedef unsigned __int128 DoubleLimb;
__extension__ typedef __int128 SignedDoubleLimb;

// Bit bounds. A value "has b bits" when |v| < 2^b. A product of values of a
// and b bits has a + b bits; a sum of n values of b bits has
// b + CeilLog2(n) bits (n 2^b <= 2^(b + ceil(log2 n))). n limbs of two's
// complement hold every value of 64 n - 1 bits, so b bits take LimbsFor(b).
constexpr int CeilLog2(int n)
{
    int k = 0;
    while ((1 << k) < n) ++k;
    return k;
}
constexpr int LimbsFor(int bits)
{
    return bits / 64 + 1;
}
// A sum of `terms` squares of values of `bits` bits.
constexpr int SumOfSquaresBits(int bits, int terms)
{
    return 2 * bits + CeilLog2(terms);
}

// An integer in two's complement, least significant limb first: Limbs limbs
// in the object itself, or, for kRunTimeWidth, a view of a count of limbs
// held elsewhere (in a LimbArena). Every operation below takes either.
constexpr int kRunTimeWidth = 0;

template <int Limbs>
struct LimbInteger {
    static_assert(Limbs > 0, "a fixed width has at least one limb");
    Limb limb[Limbs];

    static constexpr int Count() { return Limbs; }
    Limb* Data() { return limb; }
    const Limb* Data() const { return limb; }
};

template <>
struct LimbInteger<kRunTimeWidth> {
    Limb* limb = nullptr;
    int count = 0;

    int Count() const { return count; }
    Limb* Data() const { return limb; }
};

using WideInteger = LimbInteger<kRunTimeWidth>;

// r += x & mask (x zero-extended, xn limbs) modulo 2^(64 n).
QORCLD_FORCE_INLINE void AddMasked(Limb* r, int n, const Limb* x, int xn, Limb mask)
{
    Limb carry = 0;
    QORCLD_UNROLL
    for (int k = 0; k < n; ++k) {
        const DoubleLimb t = DoubleLimb(r[k]) + ((k < xn ? x[k] : 0) & mask) + carry;
        r[k] = Limb(t);
        carry = Limb(t >> 64);
    }
}

// r -= x & mask (x zero-extended, xn limbs) modulo 2^(64 n).
QORCLD_FORCE_INLINE void SubtractMasked(Limb* r, int n, const Limb* x, int xn, Limb mask)
{
    Limb borrow = 0;
    QORCLD_UNROLL
    for (int k = 0; k < n; ++k) {
        const Limb y = (k < xn ? x[k] : 0) & mask;
        const Limb difference = r[k] - y;
        const Limb below = r[k] < y;
        r[k] = difference - borrow;
        borrow = below | (difference < borrow);
    }
}

// The magnitude of x, signed in n limbs, unsigned in n limbs (|x| < 2^(64 n)
// even for the most negative x); returns whether x < 0, without a branch.
QORCLD_FORCE_INLINE bool Magnitude(const Limb* x, int n, Limb* magnitude)
{
    const Limb negative = Limb(0) - (x[n - 1] >> 63);
    Limb carry = negative & 1;
    QORCLD_UNROLL
    for (int k = 0; k < n; ++k) {
        const DoubleLimb t = DoubleLimb(x[k] ^ negative) + carry;
        magnitude[k] = Limb(t);
        carry = Limb(t >> 64);
    }
    return negative != 0;
}

// r += x, or r -= x when negate, x unsigned in xn limbs, zero-extended, modulo
// 2^(64 n): r - x = r + (~x + 1) over all n limbs, without a branch.
QORCLD_FORCE_INLINE void AddOrSubtract(Limb* r, int n, const Limb* x, int xn, bool negate)
{
    const Limb flip = Limb(0) - Limb(negate);
    Limb carry = Limb(negate);
    QORCLD_UNROLL
    for (int k = 0; k < n; ++k) {
        const DoubleLimb t = DoubleLimb(r[k]) + ((k < xn ? x[k] : 0) ^ flip) + carry;
        r[k] = Limb(t);
        carry = Limb(t >> 64);
    }
}

// r += a b, or r -= a b when subtract, modulo 2^(64 RN), for fixed widths
// AN, BN of 2 to 4 limbs (the fixed-width integers' wider entries and
// minors): |a| |b| by schoolbook, its low min(RN, AN + BN) limbs (the rest
// vanish modulo 2^(64 RN)), then added or subtracted as the signs say. Each
// step's t = x y + p + carry < 2^128 for limbs x, y, p, carry. r must not
// overlap a or b.
template <int RN, int AN, int BN>
QORCLD_FORCE_INLINE void MultiplyAddMagnitudes(Limb* r, const Limb* a, const Limb* b, bool subtract)
{
    constexpr int pn = AN + BN < RN ? AN + BN : RN;
    Limb ma[AN], mb[BN], p[pn] = {};
    const bool negative = Magnitude(a, AN, ma) != Magnitude(b, BN, mb);
    QORCLD_UNROLL
    for (int i = 0; i < AN; ++i) {
        Limb carry = 0;
        QORCLD_UNROLL
        for (int j = 0; j < BN; ++j) {
            if (i + j >= pn) break;
            const DoubleLimb t = DoubleLimb(ma[i]) * mb[j] + p[i + j] + carry;
            p[i + j] = Limb(t);
            carry = Limb(t >> 64);
        }
        if (i + BN < pn) p[i + BN] = carry;
    }
    AddOrSubtract(r, RN, p, pn, negative != subtract);
}

// r += a b, or r -= a b when subtract, modulo 2^(64 rn), a and b signed: the
// exact result whenever it fits r. r must not overlap a or b.
QORCLD_FORCE_INLINE void MultiplyAdd(Limb* r, int rn, const Limb* a, int an, const Limb* b, int bn,
                                     bool subtract)
{
    if (an == 1 && bn == 1 && rn == 2) {
        // One signed 64 x 64-bit product, exact in 128 bits.
        const SignedDoubleLimb p =
            SignedDoubleLimb(static_cast<std::int64_t>(a[0])) * static_cast<std::int64_t>(b[0]);
        DoubleLimb sum = DoubleLimb(r[1]) << 64 | r[0];
        sum = subtract ? sum - DoubleLimb(p) : sum + DoubleLimb(p);
        r[0] = Limb(sum);
        r[1] = Limb(sum >> 64);
        return;
    }
    // In two's complement r - p = ~(~r + p): a subtraction is an addition
    // between two complements.
    const Limb flip = Limb(0) - Limb(subtract);
    for (int k = 0; k < rn; ++k) r[k] ^= flip;
    // The limbs of a and b read as unsigned, a_u and b_u: r += a_u b_u column
    // by column, limb k of r adding r[k], every a[i] b[k - i] and the carry
    // from column k - 1 (below 2^128) into a three-limb sum, which holds them
    // while a column has fewer than 2^64 - 2 products (it has at most an).
    DoubleLimb sum = 0;
    Limb sumHigh = 0;
    QORCLD_UNROLL
    for (int k = 0; k < rn; ++k) {
        sum += r[k];
        sumHigh += sum < r[k];
        const int first = k - bn + 1 > 0 ? k - bn + 1 : 0;
        const int last = k < an - 1 ? k : an - 1;
        QORCLD_UNROLL
        for (int i = first; i <= last; ++i) {
            const DoubleLimb product = DoubleLimb(a[i]) * b[k - i];
            sum += product;
            sumHigh += sum < product;
        }
        r[k] = Limb(sum);
        sum = sum >> 64 | DoubleLimb(sumHigh) << 64;
        sumHigh = 0;
    }
    // With s_a = 1 when a < 0, a = a_u - s_a 2^(64 an), and likewise b, so
    // a b = a_u b_u - s_a b_u 2^(64 an) - s_b a_u 2^(64 bn)
    //       + s_a s_b 2^(64 (an + bn)).
    const Limb aNegative = Limb(0) - (a[an - 1] >> 63);
    const Limb bNegative = Limb(0) - (b[bn - 1] >> 63);
    if (an < rn) SubtractMasked(r + an, rn - an, b, bn, aNegative);
    if (bn < rn) SubtractMasked(r + bn, rn - bn, a, an, bNegative);
    const Limb one = 1;
    if (an + bn < rn) AddMasked(r + an + bn, rn - an - bn, &one, 1, aNegative & bNegative);
    for (int k = 0; k < rn; ++k) r[k] ^= flip;
}

// -1, 0 or +1.
QORCLD_FORCE_INLINE int Sign(const Limb* a, int n)
{
    Limb any = 0;
    for (int k = 0; k < n; ++k) any |= a[k];
    return a[n - 1] >> 63 ? -1 : (any != 0);
}

// A b with |v| < 2^b: for v >= 0 the bit length of v; for v < 0, where
// |v| = ~v + 1 <= 2^(bit length of ~v), one more.
inline int MagnitudeBits(const Limb* a, int n)
{
    const Limb negative = a[n - 1] >> 63;
    const Limb flip = Limb(0) - negative;
    for (int k = n - 1; k >= 0; --k)
        if ((a[k] ^ flip) != 0)
            return 64 * k + 64 - __builtin_clzll(a[k] ^ flip) + static_cast<int>(negative);
    return static_cast<int>(negative);
}

template <class R, class A, class B>
QORCLD_FORCE_INLINE void MultiplyAdd(R& r, const A& a, const B& b, bool subtract)
{
    if constexpr (!std::is_same<R, WideInteger>::value && !std::is_same<A, WideInteger>::value
                  && !std::is_same<B, WideInteger>::value && A::Count() >= 2 && A::Count() <= 4
                  && B::Count() >= 2 && B::Count() <= 4)
        MultiplyAddMagnitudes<R::Count(), A::Count(), B::Count()>(r.Data(), a.Data(), b.Data(),
                                                                  subtract);
    else
        MultiplyAdd(r.Data(), r.Count(), a.Data(), a.Count(), b.Data(), b.Count(), subtract);
}

// The same for run-time widths, out of line (WideDeterminant.cpp): one copy
// serves them all.
void MultiplyAdd(WideInteger& r, const WideInteger& a, const WideInteger& b, bool subtract);

template <class X>
QORCLD_FORCE_INLINE int Sign(const X& x)
{
    return Sign(x.Data(), x.Count());
}

template <class X>
int MagnitudeBits(const X& x)
{
    return MagnitudeBits(x.Data(), x.Count());
}

// x with the limbs above its magnitude dropped: the same value, in
// LimbsFor(MagnitudeBits(x)) limbs at most.
inline void Trim(WideInteger& x)
{
    const int count = LimbsFor(MagnitudeBits(x));
    if (count < x.count) x.count = count;
}

// Hands out zeroed integers from a caller's buffer, never gives them back.
// The caller sizes the buffer for its worst case, proved where it is declared.
class LimbArena
{
public:
    LimbArena(Limb* storage, int capacity) : _Next(storage), _End(storage + capacity) {}

    WideInteger Zero(int count)
    {
        assert(count >= 1 && count <= _End - _Next);
        WideInteger x;
        x.limb = _Next;
        x.count = count;
        std::memset(x.limb, 0, sizeof(Limb) * static_cast<std::size_t>(count));
        _Next += count;
        return x;
    }

private:
    Limb* _Next;
    [[maybe_unused]] Limb* _End; // read by the assertion only
};

// ---------------------------------------------------------------------------
// Doubles as integers, from their bits alone: no rounding direction matters.

// x = (-1)^negative significand 2^exponent with significand < 2^53 and
// exponent = max(biased exponent, 1) - 1075 >= -1074: the fields of a finite
// double. Every finite double is thus an integer in units of 2^-1074.
struct DecodedDouble {
    Limb significand;
    int exponent;
    bool negative;
};

// Any bits decode; the fields mean the value for finite x only.
inline DecodedDouble Decode(double x)
{
    const std::uint64_t bits = BitsOf(x);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    const Limb fraction = bits & ((Limb(1) << 52) - 1);
    return {biased != 0 ? fraction | Limb(1) << 52 : fraction, (biased != 0 ? biased : 1) - 1075,
            (bits >> 63) != 0};
}

// The coordinates of a call read as integers: in units of 2^Unit(), Unit()
// the lowest set bit's exponent among them, every |x| < 2^Bits(). Zeros
// leave it unchanged (every coordinate zero, Bits() is 0). A finite double
// has its lowest bit at 2^-1074 or above and |x| < 2^1024, so Bits() <=
// kCoordinateBits.
constexpr int kCoordinateBits = 1024 + 1074;

class CoordinateSpan
{
public:
    void Add(const DecodedDouble& v)
    {
        // The significand's lowest and highest bit; a zero one (the
        // builtins' operands kept nonzero) changes nothing.
        const int low = v.exponent + __builtin_ctzll(v.significand | Limb(1) << 63);
        const int above = v.exponent + 64 - __builtin_clzll(v.significand | 1);
        const bool zero = v.significand == 0;
        _Low = zero || _Low < low ? _Low : low;
        _Above = zero || _Above > above ? _Above : above;
    }

    // An infinity or NaN decodes as 2^52 or more times 2^972, above 2^1024.
    bool Finite() const { return _Above <= 1024; }
    int Unit() const { return _Above > _Low ? _Low : 0; }
    int Bits() const { return _Above > _Low ? _Above - _Low : 0; }

private:
    int _Low = 1 << 20;
    int _Above = -(1 << 20);
};

// r += v / 2^unit, or r -= it when subtract, modulo 2^(64 r.count).
// Precondition: v finite, zero or with no set bit below 2^unit.
inline void AddInUnits(WideInteger& r, const DecodedDouble& v, int unit, bool subtract)
{
    if (v.significand == 0) return;
    const int zeros = __builtin_ctzll(v.significand);
    const Limb odd = v.significand >> zeros;
    // |v| / 2^unit = odd 2^shift, odd < 2^53 in limbs offset and offset + 1.
    const int shift = v.exponent + zeros - unit;
    assert(shift >= 0);
    const int offset = shift / 64, bit = shift % 64;
    if (offset >= r.count) return; // a multiple of the modulus
    const Limb parts[2] = {odd << bit, bit != 0 ? odd >> (64 - bit) : 0};
    if (v.negative != subtract)
        SubtractMasked(r.limb + offset, r.count - offset, parts, 2, ~Limb(0));
    else
        AddMasked(r.limb + offset, r.count - offset, parts, 2, ~Limb(0));
}

// v / 2^unit in two's complement modulo 2^128. Precondition: v finite, with
// no set bit below 2^unit, and |v| / 2^unit < 2^127.
inline DoubleLimb InUnitsModulo128(const DecodedDouble& v, int unit)
{
    // A right shift drops zero bits only; a zero significand, whose exponent
    // says nothing, gets a defined shift.
    const int shift = v.exponent - unit;
    const DoubleLimb magnitude = shift >= 0 ? DoubleLimb(v.significand) << (shift & 127)
                                            : v.significand >> (-shift < 63 ? -shift : 63);
    return v.negative ? DoubleLimb(0) - magnitude : magnitude;
}

} // namespace qorcld

#endif
