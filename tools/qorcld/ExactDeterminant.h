// The exact determinant of a predicate from its coordinates, in rational
// arithmetic, and its printed forms.
#ifndef QORCLD_TOOL_EXACT_DETERMINANT_H
#define QORCLD_TOOL_EXACT_DETERMINANT_H

#include <gmpxx.h>

#include <string>

#include "Predicates.h"

namespace qorcld_tool {

// The determinant whose sign the predicate gives, on the coordinates as they
// are (each double is exact in mpq_class), for any finite coordinates.
mpq_class ExactDeterminant(Predicate predicate, const double* const* points);

// In lowest terms: an integer as it is ("0", "-12"), a dyadic fraction as an
// odd mantissa times a power of two ("-3 * 2^-50"), any other as "p/q".
std::string FormatExact(mpq_class value);

} // namespace qorcld_tool

#endif
