// The exported facade: forwards each predicate to the predicates' kernel, each
// batch form to the fastest batch path on that kernel, and each perturbed form
// to the perturbed predicates.
#include "QORCldExactPredicates.h"

#include "kernel/BatchPredicates.h"
#include "kernel/PerturbedPredicates.h"
#include "kernel/QORCldExactKernel.h"

double QORCldExactPredicates::Orient2D(double* const a, double* const b, double* const c)
{
    return _PredicatesKernel.Orient2D(a, b, c);
}

double QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* c) const
{
    return _PredicatesKernel.Orient2D(a, b, c);
}

double QORCldExactPredicates::Orient3D(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return _PredicatesKernel.Orient3D(a, b, c, d);
}

double QORCldExactPredicates::Orient3D(const double* a, const double* b, const double* c,
                                       const double* d) const
{
    return _PredicatesKernel.Orient3D(a, b, c, d);
}

double QORCldExactPredicates::InCircle(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return _PredicatesKernel.InCircle(a, b, c, d);
}

double QORCldExactPredicates::InCircle(const double* a, const double* b, const double* c,
                                       const double* d) const
{
    return _PredicatesKernel.InCircle(a, b, c, d);
}

double QORCldExactPredicates::InSphere(double* const a, double* const b, double* const c,
                                       double* const d, double* const e)
{
    return _PredicatesKernel.InSphere(a, b, c, d, e);
}

double QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                       const double* d, const double* e) const
{
    return _PredicatesKernel.InSphere(a, b, c, d, e);
}

void QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* points,
                                     std::size_t count, std::size_t stride,
                                     double* results) const
{
    qorcld::BatchOrient2D(qorcld::FastestBatchPath(), _PredicatesKernel, a, b, points, count,
                          stride, results);
}

void QORCldExactPredicates::Orient3D(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    qorcld::BatchOrient3D(qorcld::FastestBatchPath(), _PredicatesKernel, a, b, c, points, count,
                          stride, results);
}

void QORCldExactPredicates::InCircle(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    qorcld::BatchInCircle(qorcld::FastestBatchPath(), _PredicatesKernel, a, b, c, points, count,
                          stride, results);
}

void QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                     const double* d, const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    qorcld::BatchInSphere(qorcld::FastestBatchPath(), _PredicatesKernel, a, b, c, d, points,
                          count, stride, results);
}

int QORCldExactPredicates::Orient2DPerturbed(const double* a, const double* b, const double* c,
                                             std::size_t ia, std::size_t ib, std::size_t ic) const
{
    return qorcld::Orient2DPerturbed(a, b, c, ia, ib, ic);
}

int QORCldExactPredicates::Orient3DPerturbed(const double* a, const double* b, const double* c,
                                             const double* d, std::size_t ia, std::size_t ib,
                                             std::size_t ic, std::size_t id) const
{
    return qorcld::Orient3DPerturbed(a, b, c, d, ia, ib, ic, id);
}

int QORCldExactPredicates::InCirclePerturbed(const double* a, const double* b, const double* c,
                                             const double* d, std::size_t ia, std::size_t ib,
                                             std::size_t ic, std::size_t id) const
{
    return qorcld::InCirclePerturbed(a, b, c, d, ia, ib, ic, id);
}

int QORCldExactPredicates::InSpherePerturbed(const double* a, const double* b, const double* c,
                                             const double* d, const double* e, std::size_t ia,
                                             std::size_t ib, std::size_t ic, std::size_t id,
                                             std::size_t ie) const
{
    return qorcld::InSpherePerturbed(a, b, c, d, e, ia, ib, ic, id, ie);
}

void QORCldExactPredicates::Orient2DPerturbed(const double* a, const double* b, std::size_t ia,
                                              std::size_t ib, const double* points,
                                              const std::size_t* indices, std::size_t count,
                                              std::size_t stride, signed char* signs) const
{
    qorcld::Orient2DPerturbed(a, b, ia, ib, points, qorcld::BatchIndices(indices), count, stride,
                              signs);
}

void QORCldExactPredicates::Orient3DPerturbed(const double* a, const double* b, const double* c,
                                              std::size_t ia, std::size_t ib, std::size_t ic,
                                              const double* points, const std::size_t* indices,
                                              std::size_t count, std::size_t stride,
                                              signed char* signs) const
{
    qorcld::Orient3DPerturbed(a, b, c, ia, ib, ic, points, qorcld::BatchIndices(indices), count,
                              stride, signs);
}

void QORCldExactPredicates::InCirclePerturbed(const double* a, const double* b, const double* c,
                                              std::size_t ia, std::size_t ib, std::size_t ic,
                                              const double* points, const std::size_t* indices,
                                              std::size_t count, std::size_t stride,
                                              signed char* signs) const
{
    qorcld::InCirclePerturbed(a, b, c, ia, ib, ic, points, qorcld::BatchIndices(indices), count,
                              stride, signs);
}

void QORCldExactPredicates::InSpherePerturbed(const double* a, const double* b, const double* c,
                                              const double* d, std::size_t ia, std::size_t ib,
                                              std::size_t ic, std::size_t id,
                                              const double* points, const std::size_t* indices,
                                              std::size_t count, std::size_t stride,
                                              signed char* signs) const
{
    qorcld::InSpherePerturbed(a, b, c, d, ia, ib, ic, id, points, qorcld::BatchIndices(indices),
                              count, stride, signs);
}

void QORCldExactPredicates::Orient2DPerturbedFromIndex(const double* a, const double* b,
                                                       std::size_t ia, std::size_t ib,
                                                       const double* points,
                                                       std::size_t firstIndex, std::size_t count,
                                                       std::size_t stride,
                                                       signed char* signs) const
{
    qorcld::Orient2DPerturbed(a, b, ia, ib, points, qorcld::BatchIndices(firstIndex), count,
                              stride, signs);
}

void QORCldExactPredicates::Orient3DPerturbedFromIndex(const double* a, const double* b,
                                                       const double* c, std::size_t ia,
                                                       std::size_t ib, std::size_t ic,
                                                       const double* points,
                                                       std::size_t firstIndex, std::size_t count,
                                                       std::size_t stride,
                                                       signed char* signs) const
{
    qorcld::Orient3DPerturbed(a, b, c, ia, ib, ic, points, qorcld::BatchIndices(firstIndex),
                              count, stride, signs);
}

void QORCldExactPredicates::InCirclePerturbedFromIndex(const double* a, const double* b,
                                                       const double* c, std::size_t ia,
                                                       std::size_t ib, std::size_t ic,
                                                       const double* points,
                                                       std::size_t firstIndex, std::size_t count,
                                                       std::size_t stride,
                                                       signed char* signs) const
{
    qorcld::InCirclePerturbed(a, b, c, ia, ib, ic, points, qorcld::BatchIndices(firstIndex),
                              count, stride, signs);
}

void QORCldExactPredicates::InSpherePerturbedFromIndex(const double* a, const double* b,
                                                       const double* c, const double* d,
                                                       std::size_t ia, std::size_t ib,
                                                       std::size_t ic, std::size_t id,
                                                       const double* points,
                                                       std::size_t firstIndex, std::size_t count,
                                                       std::size_t stride,
                                                       signed char* signs) const
{
    qorcld::InSpherePerturbed(a, b, c, d, ia, ib, ic, id, points,
                              qorcld::BatchIndices(firstIndex), count, stride, signs);
}

extern "C" int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates()
{
    return 1;
}
