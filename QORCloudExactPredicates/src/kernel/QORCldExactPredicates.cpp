// The exported facade: forwards each predicate to the predicates' kernel.
#include "QORCldExactPredicates.h"

#include "QORCldExactKernel.h"

double QORCldExactPredicates::Orient2D(double* const a, double* const b, double* const c)
{
    return _PredicatesKernel.Orient2D(a, b, c);
}

double QORCldExactPredicates::Orient3D(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return _PredicatesKernel.Orient3D(a, b, c, d);
}

double QORCldExactPredicates::InCircle(double* const a, double* const b, double* const c,
                                       double* const d)
{
    return _PredicatesKernel.InCircle(a, b, c, d);
}

double QORCldExactPredicates::InSphere(double* const a, double* const b, double* const c,
                                       double* const d, double* const e)
{
    return _PredicatesKernel.InSphere(a, b, c, d, e);
}

extern "C" int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates()
{
    return 1;
}
