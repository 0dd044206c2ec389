// The commands of the qorcld tool, apart from their argument parsing.
#ifndef QORCLD_TOOL_COMMANDS_H
#define QORCLD_TOOL_COMMANDS_H

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PlyFormat.h"
#include "Predicates.h"

namespace qorcld_tool {

// Exit statuses: bad input (or a failed check, for doctor), and a single
// case whose double-returning call gives a sign other than the exact one (an
// intermediate overflowed or underflowed).
constexpr int kBadInput = 1;
constexpr int kOutsideGuarantee = 2;

// `qorcld orient2d|orient3d|incircle|insphere POINT... [--indices I,J,...]`:
// prints the points as read, the sign and its meaning, with `indices` (one
// per point, or none) the perturbed sign, the double-returning call's value,
// the exact determinant and the stage that decided that value. Messages go
// to `err`.
int RunSingleCase(Predicate predicate, const std::vector<std::string>& points,
                  const std::vector<std::size_t>& indices, std::ostream& out, std::ostream& err);

struct ClassifyOptions {
    Predicate predicate = Predicate::Orient2D;
    std::vector<std::string> shape; // the fixed points: all but the last of a case
    std::string input;              // a path, or "-" for standard input
    std::string output = "-";       // a path, or "-" for standard output
    // A PLY output in this encoding; without it, a PLY output (a name ending
    // in ".ply") has the input's encoding, and any other output one label a line.
    std::optional<PlyEncoding> format;
    std::string labelName = "label";
    // The fixed points' indices, one each: the labels are the perturbed
    // forms' signs, point i of the input having index firstIndex + i. Empty:
    // the exact signs, 0 on the shape.
    std::vector<std::size_t> indices;
    std::size_t firstIndex = 0;
    bool rawSign = false;         // circle and sphere: the predicate's sign, not inside/outside
    bool ignoreExtraData = false; // data after a PLY's last element: a warning
    bool progress = false;        // a progress bar even when standard error is no terminal
    bool quiet = false;           // no progress bar, summary or warning
    unsigned threads = 0;         // that parse XYZ text; 0: the processor's, at most 4
};

// `qorcld classify`: the predicate of the fixed shape against every point of
// the input, labels to the output; the summary, the progress bar and messages
// go to `err`.
int RunClassify(const ClassifyOptions& options, std::ostream& err);

// `qorcld doctor`: what this build and machine run the predicates with, and a
// self-test; 0 when all is sound, kBadInput otherwise.
int RunDoctor(std::ostream& out);

// "qorcld 1.0.0" and the library's version, on two lines.
std::string VersionText();

} // namespace qorcld_tool

#endif
