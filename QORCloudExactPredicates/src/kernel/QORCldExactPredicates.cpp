// The exported facade: forwards each predicate to the predicates' kernel, and
// each batch form to the fastest batch path on that kernel.
#include "QORCldExactPredicates.h"

#include "kernel/BatchPredicates.h"
#include "kernel/QORCldExactKernel.h"

// Gives callers two ways in: single calls that return one determinant value, and batch calls that
// hold the leading points fixed and vary the last one over an array. No arithmetic, check or
// rounding-mode change happens here, so pointers, counts and strides reach the kernel as given.
// The single calls come in pairs, and overload resolution picks the const one for a const object
// or for pointers to const.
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

// By stage A's formula the sign is positive for a = (1,0,0), b = (0,1,0), c = (0,0,1), d =
// (0,0,0): only adx * bdy * cdz survives, giving 1.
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

// With a = (1,0), b = (0,1), c = (-1,0) and d = (0,0), stage A gives 1 + 0 + 1 = 2; swapping a and
// b flips the sign.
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
    // The path is asked for on each call and passed along with this object's own kernel; stage A
    // does the same operations in each lane as a single call.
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

// The array stands in for e, the point subtracted from the other four, so all differences change
// with each point.
void QORCldExactPredicates::InSphere(const double* a, const double* b, const double* c,
                                     const double* d, const double* points, std::size_t count,
                                     std::size_t stride, double* results) const
{
    qorcld::BatchInSphere(qorcld::FastestBatchPath(), _PredicatesKernel, a, b, c, d, points,
                          count, stride, results);
}

// C linkage keeps the symbol unmangled, so renaming it breaks whatever links to it by name.
extern "C" int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates()
{
    return 1;
}
