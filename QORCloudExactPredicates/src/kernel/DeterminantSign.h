// The exact signs of the four predicates' determinants: the one place from
// which the perturbed predicates take them, single and batch, so that the
// fastest exact sign serves them by a change here alone.
#ifndef QORCLD_DETERMINANT_SIGN_H
#define QORCLD_DETERMINANT_SIGN_H

#include <cstddef>

#include "kernel/Predicates.h"
#include "kernel/SignForms.h"

namespace qorcld {

// -1, 0 or +1: the exact sign of the determinant whose sign the predicate of
// the same name gives, for every finite double (0 for a coordinate that is
// not finite). Each is the determinant of the points' rows (x, y[, z], 1),
// or (x, y[, z], x^2 + y^2[ + z^2], 1) for the in-tests, in argument order.
// The sign forms' cascade, inline: stage A decides almost every call
// without leaving the perturbed form.
inline int Orient2DDeterminantSign(const double* a, const double* b, const double* c)
{
    return EvaluateSign<Orient2DPredicate>(a, b, c);
}

inline int Orient3DDeterminantSign(const double* a, const double* b, const double* c,
                                   const double* d)
{
    return EvaluateSign<Orient3DPredicate>(a, b, c, d);
}

inline int InCircleDeterminantSign(const double* a, const double* b, const double* c,
                                   const double* d)
{
    return EvaluateSign<InCirclePredicate>(a, b, c, d);
}

inline int InSphereDeterminantSign(const double* a, const double* b, const double* c,
                                   const double* d, const double* e)
{
    return EvaluateSign<InSpherePredicate>(a, b, c, d, e);
}

// signs[i] = the single call's sign with the point at points + i * stride as
// its last argument.
void Orient2DDeterminantSigns(const double* a, const double* b, const double* points,
                              std::size_t count, std::size_t stride, signed char* signs);
void Orient3DDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs);
void InCircleDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs);
void InSphereDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* d, const double* points, std::size_t count,
                              std::size_t stride, signed char* signs);

} // namespace qorcld

#endif
