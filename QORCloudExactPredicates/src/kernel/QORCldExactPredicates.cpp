// The exported facade: each predicate's single call, sign form, perturbed
// form and batch forms, made from its description, on the predicates' kernel
// (the double-returning batch forms on the fastest vector path).
#include "QORCldExactPredicates.h"

#include "kernel/BatchPredicates.h"
#include "kernel/PerturbedPredicates.h"
#include "kernel/Predicates.h"
#include "kernel/SignForms.h"

using qorcld::BatchIndices;
using qorcld::Evaluate;
using qorcld::EvaluateSign;
using qorcld::FastestVectorPath;
using qorcld::InCirclePredicate;
using qorcld::InSpherePredicate;
using qorcld::Orient2DPredicate;
using qorcld::Orient3DPredicate;
using qorcld::PerturbedForm;
using qorcld::RunBatch;
using qorcld::RunPerturbedBatch;
using qorcld::RunSignBatch;

// The points are only read: Evaluate takes them as const pointers, so this overload and the const
// one below give the same result bit for bit. The kernel passed is initialised at compile time, so
// a call made from a static initialiser already finds its error bounds set.
double QORCldExactPredicates::Orient2D(double* const a, double* const b, double* const c)
{
    return Evaluate<Orient2DPredicate>(_PredicatesKernel, a, b, c);
}

// Stage A's determinant is returned as it is when its magnitude clears the bound, otherwise
// Orient2DAdapt decides. The bound is relative to the scale of the terms: with a scale of 1 it is
// about 3 * 2^-53 = 3.3e-16, so a determinant of 1e-15 is returned at once and one of 1e-16 goes
// on. A NaN fails the comparison and goes on as well. The sign is what the result guarantees; the
// magnitude may be an approximation.
double QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* c) const
{
    return Evaluate<Orient2DPredicate>(_PredicatesKernel, a, b, c);
}

// Shares its evaluation with the const overload below, so a change to one belongs in both.
double QORCldExactPredicates::Orient3D(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return Evaluate<Orient3DPredicate>(_PredicatesKernel, a, b, c, d);
}

// The last point is the origin of the differences: (4 - 1) * 3 = 9 leaves, each a coordinate of a,
// b or c minus that of d. The first bound is about 7 * 2^-53 = 7.8e-16 times the permanent, wider
// than in the plane because more roundings add up.
double QORCldExactPredicates::Orient3D(const double* a, const double* b, const double* c,
                                       const double* d) const
{
    return Evaluate<Orient3DPredicate>(_PredicatesKernel, a, b, c, d);
}

double QORCldExactPredicates::InCircle(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return Evaluate<InCirclePredicate>(_PredicatesKernel, a, b, c, d);
}

// The signature is that of Orient3D, but each point has two coordinates, not three: four points in
// the plane give (4 - 1) * 2 = 6 differences, and the lift column is formed from them. The
// compiler cannot tell the two apart, so passing points of the wrong dimension goes unnoticed.
double QORCldExactPredicates::InCircle(const double* a, const double* b, const double* c,
                                       const double* d) const
{
    return Evaluate<InCirclePredicate>(_PredicatesKernel, a, b, c, d);
}

double QORCldExactPredicates::InSphere(double* const a, double* const b, double* const c,
                                       double* const d, double* const e)
{
    return Evaluate<InSpherePredicate>(_PredicatesKernel, a, b, c, d, e);
}

// The largest of the four: five points give (5 - 1) * 3 = 12 differences, and the first bound is
// about 16 * 2^-53 = 1.8e-15 times the permanent. An undecided call continues in InSphereAdapt,
// with the permanent already computed by stage A.
double QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                       const double* d, const double* e) const
{
    return Evaluate<InSpherePredicate>(_PredicatesKernel, a, b, c, d, e);
}

// Unlike the double form, this takes no kernel and does not take the range of the coordinates for
// granted: its stage A also weighs products that land below 2^-1022. Only the sign comes back, so
// there is no magnitude to use as an approximate area.
int QORCldExactPredicates::Orient2DSign(const double* a, const double* b, const double* c) const
{
    return EvaluateSign<Orient2DPredicate>(a, b, c);
}

int QORCldExactPredicates::Orient3DSign(const double* a, const double* b, const double* c,
                                        const double* d) const
{
    return EvaluateSign<Orient3DPredicate>(a, b, c, d);
}

int QORCldExactPredicates::InCircleSign(const double* a, const double* b, const double* c,
                                        const double* d) const
{
    return EvaluateSign<InCirclePredicate>(a, b, c, d);
}

// The order of the points matters as in the double form: exchanging two of them negates the
// determinant and so the sign.
int QORCldExactPredicates::InSphereSign(const double* a, const double* b, const double* c,
                                        const double* d, const double* e) const
{
    return EvaluateSign<InSpherePredicate>(a, b, c, d, e);
}

// Evaluates a, b and points + i * stride for each i < count and writes results[i]. The stride
// counts doubles, not bytes or points: with a stride of 3, the points start at points[0],
// points[3], points[6], and the third value of each is passed over.
void QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* points,
                                     std::size_t count, std::size_t stride, double* results) const
{
    // The fixed points stand in argument order and the batch's point always comes last, so
    // results[i] has the sign of the single call Orient2D(a, b, points + i * stride).
    const double* const fixed[] = {a, b};
    // The vector path is chosen at run time; its lanes perform stage A's operations in the same
    // order and grouping as the scalar lane, so the choice affects speed and not what stage A
    // computes.
    RunBatch<Orient2DPredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::Orient3D(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count, std::size_t stride,
                                     double* results) const
{
    // The array must hold all of the predicate's points but the last, here three of four: fixed
    // reaches RunBatch as a pointer, which does not carry its length.
    const double* const fixed[] = {a, b, c};
    RunBatch<Orient3DPredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::InCircle(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count, std::size_t stride,
                                     double* results) const
{
    // Three points of two coordinates fix the circle; each batch point is the fourth argument of
    // the single call.
    const double* const fixed[] = {a, b, c};
    RunBatch<InCirclePredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                     const double* d, const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    // Four fixed points, one more than the other spatial predicate needs, since in-sphere takes
    // five points in all.
    const double* const fixed[] = {a, b, c, d};
    RunBatch<InSpherePredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

// Writes one signed char per point instead of a double. Neither a kernel nor a vector path is
// passed here, in contrast to the double batch forms.
void QORCldExactPredicates::Orient2DSign(const double* a, const double* b, const double* points,
                                         std::size_t count, std::size_t stride,
                                         signed char* signs) const
{
    const double* const fixed[] = {a, b};
    RunSignBatch<Orient2DPredicate>(fixed, points, count, stride, signs);
}

void QORCldExactPredicates::Orient3DSign(const double* a, const double* b, const double* c,
                                         const double* points, std::size_t count,
                                         std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    RunSignBatch<Orient3DPredicate>(fixed, points, count, stride, signs);
}

void QORCldExactPredicates::InCircleSign(const double* a, const double* b, const double* c,
                                         const double* points, std::size_t count,
                                         std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    RunSignBatch<InCirclePredicate>(fixed, points, count, stride, signs);
}

// The fixed points keep the order of the single call, so signs[i] corresponds to InSphereSign(a,
// b, c, d, points + i * stride).
void QORCldExactPredicates::InSphereSign(const double* a, const double* b, const double* c,
                                         const double* d, const double* points, std::size_t count,
                                         std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b, c, d};
    RunSignBatch<InSpherePredicate>(fixed, points, count, stride, signs);
}

// The indices are read only when the determinant is exactly 0; a sign that stage A or the later
// sign stages find is returned whatever they are. Each index belongs to the point in the same
// position, so reordering the points means reordering the indices alike. For a tie to be broken
// consistently, a point must carry the same index in every call.
int QORCldExactPredicates::Orient2DPerturbed(const double* a, const double* b, const double* c,
                                             std::size_t ia, std::size_t ib, std::size_t ic) const
{
    // All points come first, then all indices, the same order in which AfterStageA takes them.
    // Keeping it lets the undecided case continue as a jump, without moving the arguments around.
    return PerturbedForm<Orient2DPredicate>::Evaluate(a, b, c, ia, ib, ic);
}

int QORCldExactPredicates::Orient3DPerturbed(const double* a, const double* b, const double* c,
                                             const double* d, std::size_t ia, std::size_t ib,
                                             std::size_t ic, std::size_t id) const
{
    return PerturbedForm<Orient3DPredicate>::Evaluate(a, b, c, d, ia, ib, ic, id);
}

int QORCldExactPredicates::InCirclePerturbed(const double* a, const double* b, const double* c,
                                             const double* d, std::size_t ia, std::size_t ib,
                                             std::size_t ic, std::size_t id) const
{
    return PerturbedForm<InCirclePredicate>::Evaluate(a, b, c, d, ia, ib, ic, id);
}

// Five points and five indices: cospherical points get +1 or -1 as long as the five indices differ
// pairwise, and 0 if two of them are equal.
int QORCldExactPredicates::InSpherePerturbed(const double* a, const double* b, const double* c,
                                             const double* d, const double* e, std::size_t ia,
                                             std::size_t ib, std::size_t ic, std::size_t id,
                                             std::size_t ie) const
{
    return PerturbedForm<InSpherePredicate>::Evaluate(a, b, c, d, e, ia, ib, ic, id, ie);
}

// Works in two passes: the sign batch fills signs, then the perturbation revisits the entries that
// are 0. If the first pass leaves 1, 0, -1, only signs[1] is recomputed, with indices[1] as the
// index of its point.
void QORCldExactPredicates::Orient2DPerturbed(const double* a, const double* b, std::size_t ia,
                                              std::size_t ib, const double* points,
                                              const std::size_t* indices, std::size_t count,
                                              std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b};
    // Parallel to fixed: entry k is the index of fixed[k]. Swapping entries in one array alone
    // would break ties as if the points had each other's indices.
    const std::size_t fixedIndices[] = {ia, ib};
    // The pointer selects the array constructor of BatchIndices, which keeps the pointer and
    // copies nothing, so the array must stay valid during the call. Indices are numbered by point,
    // not by coordinate: the stride does not apply to them.
    RunPerturbedBatch<Orient2DPredicate>(fixed, fixedIndices, points, BatchIndices(indices), count,
                                         stride, signs);
}

void QORCldExactPredicates::Orient3DPerturbed(const double* a, const double* b, const double* c,
                                              std::size_t ia, std::size_t ib, std::size_t ic,
                                              const double* points, const std::size_t* indices,
                                              std::size_t count, std::size_t stride,
                                              signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    // An entry of indices that equals ia, ib or ic leaves a 0 for that point when its determinant
    // is 0, so the batch should not contain the fixed points themselves if a nonzero sign is
    // expected.
    const std::size_t fixedIndices[] = {ia, ib, ic};
    RunPerturbedBatch<Orient3DPredicate>(fixed, fixedIndices, points, BatchIndices(indices), count,
                                         stride, signs);
}

void QORCldExactPredicates::InCirclePerturbed(const double* a, const double* b, const double* c,
                                              std::size_t ia, std::size_t ib, std::size_t ic,
                                              const double* points, const std::size_t* indices,
                                              std::size_t count, std::size_t stride,
                                              signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    const std::size_t fixedIndices[] = {ia, ib, ic};
    RunPerturbedBatch<InCirclePredicate>(fixed, fixedIndices, points, BatchIndices(indices), count,
                                         stride, signs);
}

void QORCldExactPredicates::InSpherePerturbed(const double* a, const double* b, const double* c,
                                              const double* d, std::size_t ia, std::size_t ib,
                                              std::size_t ic, std::size_t id, const double* points,
                                              const std::size_t* indices, std::size_t count,
                                              std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b, c, d};
    const std::size_t fixedIndices[] = {ia, ib, ic, id};
    RunPerturbedBatch<InSpherePredicate>(fixed, fixedIndices, points, BatchIndices(indices), count,
                                         stride, signs);
}

// For points stored in index order: no index array is needed, as point i has index firstIndex + i.
// With firstIndex = 10 and count = 3 the indices are 10, 11 and 12, and ia and ib must lie outside
// that range for every tie to be broken.
void QORCldExactPredicates::Orient2DPerturbedFromIndex(const double* a, const double* b,
                                                       std::size_t ia, std::size_t ib,
                                                       const double* points, std::size_t firstIndex,
                                                       std::size_t count, std::size_t stride,
                                                       signed char* signs) const
{
    const double* const fixed[] = {a, b};
    const std::size_t fixedIndices[] = {ia, ib};
    // The integer selects the other constructor of BatchIndices, which computes each index on
    // demand; from there on the path is that of the array form, so both give the same signs for
    // the same indices.
    RunPerturbedBatch<Orient2DPredicate>(fixed, fixedIndices, points, BatchIndices(firstIndex),
                                         count, stride, signs);
}

void QORCldExactPredicates::Orient3DPerturbedFromIndex(const double* a, const double* b,
                                                       const double* c, std::size_t ia,
                                                       std::size_t ib, std::size_t ic,
                                                       const double* points, std::size_t firstIndex,
                                                       std::size_t count, std::size_t stride,
                                                       signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    const std::size_t fixedIndices[] = {ia, ib, ic};
    RunPerturbedBatch<Orient3DPredicate>(fixed, fixedIndices, points, BatchIndices(firstIndex),
                                         count, stride, signs);
}

void QORCldExactPredicates::InCirclePerturbedFromIndex(const double* a, const double* b,
                                                       const double* c, std::size_t ia,
                                                       std::size_t ib, std::size_t ic,
                                                       const double* points, std::size_t firstIndex,
                                                       std::size_t count, std::size_t stride,
                                                       signed char* signs) const
{
    const double* const fixed[] = {a, b, c};
    const std::size_t fixedIndices[] = {ia, ib, ic};
    RunPerturbedBatch<InCirclePredicate>(fixed, fixedIndices, points, BatchIndices(firstIndex),
                                         count, stride, signs);
}

// firstIndex is the index of points[0], not an offset into points: to process a part of a larger
// array, advance both, points by k * stride and firstIndex by k.
void QORCldExactPredicates::InSpherePerturbedFromIndex(
    const double* a, const double* b, const double* c, const double* d, std::size_t ia,
    std::size_t ib, std::size_t ic, std::size_t id, const double* points, std::size_t firstIndex,
    std::size_t count, std::size_t stride, signed char* signs) const
{
    const double* const fixed[] = {a, b, c, d};
    const std::size_t fixedIndices[] = {ia, ib, ic, id};
    RunPerturbedBatch<InSpherePredicate>(fixed, fixedIndices, points, BatchIndices(firstIndex),
                                         count, stride, signs);
}

// Takes no part in the predicates: it returns the constant 1 and touches no state. C linkage keeps
// the symbol's name unmangled, so it can be found by that name, and renaming it changes the
// exported interface.
extern "C" int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates()
{
    return 1;
}
