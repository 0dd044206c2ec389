// The batch forms of the predicates' exact signs for the perturbed forms:
// the sign forms' batch forms.
#include "kernel/DeterminantSign.h"

namespace qorcld {

// Gathers the fixed points in argument order and passes them on with the points; the predicate
// type alone selects the determinant. stride counts doubles: with stride 3, point 2 starts at
// points + 6.
void Orient2DDeterminantSigns(const double* a, const double* b, const double* points,
                              std::size_t count, std::size_t stride, signed char* signs)
{
    // The order matters: exchanging two rows of the determinant negates every nonzero sign.
    const double* const fixed[] = {a, b};
    RunSignBatch<Orient2DPredicate>(fixed, points, count, stride, signs);
}

void Orient3DDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    const double* const fixed[] = {a, b, c};
    RunSignBatch<Orient3DPredicate>(fixed, points, count, stride, signs);
}

void InCircleDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* points, std::size_t count, std::size_t stride,
                              signed char* signs)
{
    const double* const fixed[] = {a, b, c};
    // The parameter types match the Orient3D form's, so the compiler would accept the wrong
    // predicate here; these points have two coordinates, not three.
    RunSignBatch<InCirclePredicate>(fixed, points, count, stride, signs);
}

void InSphereDeterminantSigns(const double* a, const double* b, const double* c,
                              const double* d, const double* points, std::size_t count,
                              std::size_t stride, signed char* signs)
{
    // Four of the determinant's five rows; each varying point supplies the last, e in the single
    // form.
    const double* const fixed[] = {a, b, c, d};
    RunSignBatch<InSpherePredicate>(fixed, points, count, stride, signs);
}

} // namespace qorcld
