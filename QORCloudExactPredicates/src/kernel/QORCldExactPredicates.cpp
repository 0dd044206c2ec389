// The exported facade: each predicate's single call and batch form, made from
// its description, on the predicates' kernel; the batch forms on the fastest
// vector path.
#include "QORCldExactPredicates.h"

#include "kernel/BatchPredicates.h"
#include "kernel/Predicates.h"

using qorcld::Evaluate;
using qorcld::FastestVectorPath;
using qorcld::InCirclePredicate;
using qorcld::InSpherePredicate;
using qorcld::Orient2DPredicate;
using qorcld::Orient3DPredicate;
using qorcld::RunBatch;

double QORCldExactPredicates::Orient2D(double* const a, double* const b, double* const c)
{
    return Evaluate<Orient2DPredicate>(_PredicatesKernel, a, b, c);
}

double QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* c) const
{
    return Evaluate<Orient2DPredicate>(_PredicatesKernel, a, b, c);
}

double QORCldExactPredicates::Orient3D(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return Evaluate<Orient3DPredicate>(_PredicatesKernel, a, b, c, d);
}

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

double QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                       const double* d, const double* e) const
{
    return Evaluate<InSpherePredicate>(_PredicatesKernel, a, b, c, d, e);
}

void QORCldExactPredicates::Orient2D(const double* a, const double* b, const double* points,
                                     std::size_t count, std::size_t stride,
                                     double* results) const
{
    const double* const fixed[] = {a, b};
    RunBatch<Orient2DPredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::Orient3D(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    const double* const fixed[] = {a, b, c};
    RunBatch<Orient3DPredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::InCircle(const double* a, const double* b, const double* c,
                                     const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    const double* const fixed[] = {a, b, c};
    RunBatch<InCirclePredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

void QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                     const double* d, const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    const double* const fixed[] = {a, b, c, d};
    RunBatch<InSpherePredicate>(FastestVectorPath(), _PredicatesKernel, fixed, points, count,
                                stride, results);
}

extern "C" int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates()
{
    return 1;
}
