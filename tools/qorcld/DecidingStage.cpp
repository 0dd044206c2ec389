// The deciding stage from the step-by-step reference.
#include "DecidingStage.h"

namespace qorcld_tool {

// Runs a case through the step-by-step reference evaluation and keeps only the exit it ended at;
// the two functions below turn that exit into a letter and a phrase for display. The caller must
// pass as many point pointers as the predicate reads: three for Orient2D, four for Orient3D and
// InCircle, five for InSphere.
reference::Exit DecidingStage(Predicate predicate, const double* const* p)
{
    switch (predicate) {
    case Predicate::Orient2D:
        return reference::Orient2D(p[0], p[1], p[2]).exit;
    case Predicate::Orient3D:
        return reference::Orient3D(p[0], p[1], p[2], p[3]).exit;
    case Predicate::InCircle:
        return reference::InCircle(p[0], p[1], p[2], p[3]).exit;
    case Predicate::InSphere:
        return reference::InSphere(p[0], p[1], p[2], p[3], p[4]).exit;
    }
    return reference::Exit::Exact;
}

char StageLetter(reference::Exit exit)
{
    switch (exit) {
    case reference::Exit::StageA:
        return 'A';
    case reference::Exit::StageB:
    // Both exits take the determinant of the differences exactly; only StageDescription tells
    // whether the differences themselves were rounded.
    case reference::Exit::ExactDifferences:
        return 'B';
    case reference::Exit::StageC:
        return 'C';
    case reference::Exit::Exact:
        return 'D';
    }
    return 'D';
}

const char* StageDescription(reference::Exit exit)
{
    switch (exit) {
    case reference::Exit::StageA:
        return "plain floating point, within its error bound";
    case reference::Exit::StageB:
        return "exact determinant of the rounded coordinate differences";
    case reference::Exit::ExactDifferences:
        return "exact determinant of the coordinate differences, which are exact";
    case reference::Exit::StageC:
        return "first-order correction for the differences' roundoff";
    case reference::Exit::Exact:
        return "exact evaluation";
    }
    return "exact evaluation";
}

} // namespace qorcld_tool
