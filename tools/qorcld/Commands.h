// The commands of the qorcld tool, apart from their argument parsing.
#ifndef QORCLD_TOOL_COMMANDS_H
#define QORCLD_TOOL_COMMANDS_H

#include <ostream>
#include <string>
#include <vector>

#include "Predicates.h"

namespace qorcld_tool {

// Exit statuses: bad input, and a result whose sign the library does not
// guarantee (an intermediate overflowed or underflowed).
constexpr int kBadInput = 1;
constexpr int kOutsideGuarantee = 2;

// `qorcld orient2d|orient3d|incircle|insphere POINT...`: prints the points
// as read, the sign and its meaning, the returned value, the exact
// determinant and the stage that decided. Messages go to `err`.
int RunSingleCase(Predicate predicate, const std::vector<std::string>& points,
                  std::ostream& out, std::ostream& err);

// `qorcld classify`: the predicate of the fixed points `shape` (all but the
// last point of a case) against every point of `file`; writes one sign per
// line to `output` ("-" for standard output), or a labelled PLY when its
// name ends in ".ply". The summary, the progress bar and messages go to
// `err`.
int RunClassify(Predicate predicate, const std::vector<std::string>& shape,
                const std::string& file, const std::string& output, std::ostream& out,
                std::ostream& err);

} // namespace qorcld_tool

#endif
