// For the tests that reach the predicates' kernel: copies of it with one
// constant replaced, to open or close an exit of the adaptive stages (a NaN
// bound never accepts, a bound of -inf always does), and the description of
// the predicate of a test case's shape.
#ifndef QORCLD_TEST_KERNEL_TESTING_H
#define QORCLD_TEST_KERNEL_TESTING_H

#include <cstddef>

#include "kernel/Predicates.h"
#include "kernel/QORCldExactKernel.h"

inline QORCldExactKernel KernelWith(double QORCldExactKernel::*field, double value)
{
    QORCldExactKernel kernel = _PredicatesKernel;
    kernel.*field = value;
    return kernel;
}

// The description of the predicate on Count points of Dimension coordinates.
template <std::size_t Dimension, std::size_t Count>
struct DescriptionOfShape;
template <>
struct DescriptionOfShape<2, 3> {
    using type = qorcld::Orient2DPredicate;
};
template <>
struct DescriptionOfShape<3, 4> {
    using type = qorcld::Orient3DPredicate;
};
template <>
struct DescriptionOfShape<2, 4> {
    using type = qorcld::InCirclePredicate;
};
template <>
struct DescriptionOfShape<3, 5> {
    using type = qorcld::InSpherePredicate;
};
template <std::size_t Dimension, std::size_t Count>
using DescriptionOf = typename DescriptionOfShape<Dimension, Count>::type;

#endif
