// The four predicates under a symbolic perturbation keyed on the caller's
// point indices: ties broken the same way in every call, never a 0 sign for
// distinct indices. The scheme and its proofs are in PerturbedPredicates.cpp.
#ifndef QORCLD_PERTURBED_PREDICATES_H
#define QORCLD_PERTURBED_PREDICATES_H

#include <cstddef>

#include "kernel/DeterminantSign.h"

namespace qorcld {

// The indices of a batch's points: an array, or first, first + 1, ... for
// points stored in index order.
class BatchIndices
{
public:
    explicit BatchIndices(const std::size_t* indices) : _Indices(indices), _First(0) {}
    explicit BatchIndices(std::size_t first) : _Indices(nullptr), _First(first) {}
    std::size_t operator[](std::size_t i) const { return _Indices ? _Indices[i] : _First + i; }

private:
    const std::size_t* _Indices;
    std::size_t _First;
};

enum class PerturbedPredicate : int { Orient2D, Orient3D, InCircle, InSphere };

// The sign of the perturbed determinant of points, given with their indices in
// argument order, whose determinant is 0: +1 or -1 when the indices are
// distinct, 0 when two are equal or a coordinate is not finite. Stack: that of
// LiftedMinorSign (about 20 KB) beside that of the DeterminantSign calls.
int PerturbedSignOfZero(PerturbedPredicate predicate, const double* const* points,
                        const std::size_t* indices);

// The sign of the predicate's determinant where it is not 0, otherwise the
// perturbed sign: inline, so that a call whose sign is not 0 costs what the
// exact sign costs and one test.
template <PerturbedPredicate Predicate, std::size_t Count>
int PerturbedSign(int sign, const double* const (&points)[Count],
                  const std::size_t (&indices)[Count])
{
    return sign != 0 ? sign : PerturbedSignOfZero(Predicate, points, indices);
}

inline int Orient2DPerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                             std::size_t ib, std::size_t ic)
{
    return PerturbedSign<PerturbedPredicate::Orient2D>(Orient2DDeterminantSign(a, b, c),
                                                       {a, b, c}, {ia, ib, ic});
}

inline int Orient3DPerturbed(const double* a, const double* b, const double* c, const double* d,
                             std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id)
{
    return PerturbedSign<PerturbedPredicate::Orient3D>(Orient3DDeterminantSign(a, b, c, d),
                                                       {a, b, c, d}, {ia, ib, ic, id});
}

inline int InCirclePerturbed(const double* a, const double* b, const double* c, const double* d,
                             std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id)
{
    return PerturbedSign<PerturbedPredicate::InCircle>(InCircleDeterminantSign(a, b, c, d),
                                                       {a, b, c, d}, {ia, ib, ic, id});
}

inline int InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                             const double* e, std::size_t ia, std::size_t ib, std::size_t ic,
                             std::size_t id, std::size_t ie)
{
    return PerturbedSign<PerturbedPredicate::InSphere>(InSphereDeterminantSign(a, b, c, d, e),
                                                       {a, b, c, d, e}, {ia, ib, ic, id, ie});
}

// signs[i] = the single call's sign with the point at points + i * stride,
// index indices[i], as its last argument.
void Orient2DPerturbed(const double* a, const double* b, std::size_t ia, std::size_t ib,
                       const double* points, BatchIndices indices, std::size_t count,
                       std::size_t stride, signed char* signs);
void Orient3DPerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                       std::size_t ib, std::size_t ic, const double* points,
                       BatchIndices indices, std::size_t count, std::size_t stride,
                       signed char* signs);
void InCirclePerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                       std::size_t ib, std::size_t ic, const double* points,
                       BatchIndices indices, std::size_t count, std::size_t stride,
                       signed char* signs);
void InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                       std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id,
                       const double* points, BatchIndices indices, std::size_t count,
                       std::size_t stride, signed char* signs);

} // namespace qorcld

#endif
