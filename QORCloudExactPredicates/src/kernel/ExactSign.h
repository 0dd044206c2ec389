// The exact stage of the sign predicates: the sign of each predicate's
// determinant for every finite input, in integer arithmetic alone (no
// floating-point operation, so no rounding direction matters; no heap).
//
// Every finite double is an integer times a power of two. Let q = 2^unit,
// unit the exponent of the lowest set bit among the call's coordinates, and
// span the fewest bits that hold every coordinate's magnitude in units of q
// (CoordinateSpan, from the coordinates' bits): each coordinate c is then
// the integer C = c / q, |C| < 2^span, read exactly. The determinant of the
// differences C_p - C_r to the last point r (with their squared lengths when
// lifted) is the predicate's determinant divided by q to its degree, so of
// the same sign. It is evaluated by expansion in minors (MinorExpansion.h)
// in two's complement integers of 64-bit limbs, in one of three widths:
//   span <= 61:  each difference in one limb (|D| < 2^62), the minors in 2
//                (Orient2D), 3 (Orient3D), 4 (InCircle) or 5 (InSphere) limbs:
//                integer and dyadic grids, points of similar magnitudes with
//                full significands;
//   span <= 125: each difference in two limbs (|D| < 2^126), the minors in
//                4, 6, 8 or 10 limbs: moves far below the coordinates'
//                magnitudes, such as 2^-100 beside 2^13;
//   wider:       integers sized by the span, on a stack buffer of at most
//                12,936 bytes (InSphere, spans up to 2098 bits): differences
//                that overflow in double, subnormals beside large values.
// Stack: about 21 KB in all at the widest spans (InSphere; GCC and Clang,
// -O2 and -O3), a few KB in the fixed widths.
// Every width is proved from |D| by the bit bounds beside it (ExactSign.cpp).
//
// Precondition: finite coordinates. A non-finite one gives 0, reading
// nothing beyond the points.
#ifndef QORCLD_EXACT_SIGN_H
#define QORCLD_EXACT_SIGN_H

namespace qorcld {

// The sign (-1, 0 or +1) of (ax-cx)(by-cy) - (ay-cy)(bx-cx).
int Orient2DExactSign(const double* pa, const double* pb, const double* pc);
// The sign of det[a-d; b-d; c-d].
int Orient3DExactSign(const double* pa, const double* pb, const double* pc, const double* pd);
// The sign of the determinant of the rows (p-d, |p-d|^2) for p = a, b, c.
int InCircleExactSign(const double* pa, const double* pb, const double* pc, const double* pd);
// The sign of the determinant of the rows (p-e, |p-e|^2) for p = a, b, c, d.
int InSphereExactSign(const double* pa, const double* pb, const double* pc, const double* pd,
                      const double* pe);

// The same signs from the variable width alone, whatever the span: for the
// predicate of `dimension` (2 or 3) coordinates a point, lifted (InCircle,
// InSphere) or not, on dimension + lifted + 1 points.
int VariableWidthExactSign(int dimension, bool lifted, const double* const* points);

} // namespace qorcld

#endif
