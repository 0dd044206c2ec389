// Which stage of an adaptive predicate decided a case, found from the outside:
// the library's kernel is run as it is and as copies whose stage bounds make
// a stage never or always decide, so the predicates pay nothing for it.
#ifndef QORCLD_TOOL_DECIDING_STAGE_H
#define QORCLD_TOOL_DECIDING_STAGE_H

#include <string>

#include "Predicates.h"

namespace qorcld_tool {

// Stage flags: A the plain evaluation with its bound, B the exact determinant
// of the rounded coordinate differences (also when they are exact and the
// tail test returns it), C the first-order correction by their roundoff, D
// the exact evaluation.
enum StageFlag : unsigned { StageA = 1, StageB = 2, StageC = 4, StageD = 8 };

// The stages that may have decided `points` (of Info(predicate).pointCount
// points). Usually one flag. Where stages reached after a failed bound return
// the very double that the earlier stage would have returned, whether that
// bound held cannot be seen in any result, and every stage that fits is set.
// exactDifferences: every coordinate difference to the last point is exact
// (so the tail test ends the predicate at stage B at the latest).
// Precondition: finite coordinates; round-to-nearest in force.
unsigned FindDecidingStages(Predicate predicate, const double* const* points,
                            bool exactDifferences);

// "A", "C", "C or D", "B, C or D".
std::string DescribeStages(unsigned stages);

} // namespace qorcld_tool

#endif
