// Which stage of an adaptive predicate decided a case: the exit at which the
// step-by-step reference evaluation ends, which returns the library's very
// double, so the library pays nothing for the tool's question.
#ifndef QORCLD_TOOL_DECIDING_STAGE_H
#define QORCLD_TOOL_DECIDING_STAGE_H

#include "Predicates.h"
#include "ReferencePredicates.h"

namespace qorcld_tool {

// The exit of the reference evaluation on `points` (Info(predicate).pointCount
// points of Info(predicate).dimension coordinates). Precondition:
// round-to-nearest in force.
reference::Exit DecidingStage(Predicate predicate, const double* const* points);

// The stage as the documentation names it: A the plain evaluation within its
// bound, B the exact determinant of the rounded coordinate differences (also
// when they are exact and it is returned for that reason), C the first-order
// correction for their roundoff, D the exact evaluation.
char StageLetter(reference::Exit exit);

// What that stage computes, in a few words.
const char* StageDescription(reference::Exit exit);

} // namespace qorcld_tool

#endif
