// For the tests that reach the predicates' kernel: copies of it with one
// constant replaced, to open or close an exit of the adaptive stages (a NaN
// bound never accepts, a bound of -inf always does).
#ifndef QORCLD_TEST_KERNEL_TESTING_H
#define QORCLD_TEST_KERNEL_TESTING_H

#include "kernel/QORCldExactKernel.h"

inline QORCldExactKernel KernelWith(double QORCldExactKernel::*field, double value)
{
    QORCldExactKernel kernel = _PredicatesKernel;
    kernel.*field = value;
    return kernel;
}

#endif
