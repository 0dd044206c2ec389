// Finds the deciding stage by running kernel copies with changed constants
// and comparing their results, bit for bit.
#include "DecidingStage.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qorcld_tool {
namespace {

enum class Bound { Real, Never, Always };

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Same(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

class KernelRunner
{
public:
    KernelRunner(Predicate predicate, const double* const* points)
        : _Predicate(predicate), _Points(points)
    {
    }

    // A bound of NaN fails every comparison, so its stage never decides; a
    // bound of 0 (and, for stage C, a result bound of 0) makes every finite
    // value clear it, so its stage always decides.
    double Run(Bound a, Bound b, Bound c, double splitter = _PredicatesKernel._Splitter) const
    {
        const PredicateInfo& info = Info(_Predicate);
        QORCldExactKernel kernel = _PredicatesKernel;
        Set(kernel, info.boundA, a);
        Set(kernel, info.boundB, b);
        Set(kernel, info.boundC, c);
        if (c == Bound::Always) kernel._ResultErrBound = 0.0;
        kernel._Splitter = splitter;
        return Evaluate(kernel, _Predicate, _Points);
    }

private:
    static void Set(QORCldExactKernel& kernel, double QORCldExactKernel::*bound, Bound setting)
    {
        if (setting == Bound::Never) kernel.*bound = kNaN;
        if (setting == Bound::Always) kernel.*bound = 0.0;
    }

    Predicate _Predicate;
    const double* const* _Points;
};

} // namespace

unsigned FindDecidingStages(Predicate predicate, const double* const* points,
                            bool exactDifferences)
{
    const KernelRunner kernel(predicate, points);
    const Bound real = Bound::Real, never = Bound::Never, always = Bound::Always;

    // Stage A uses no splitter; every later stage forms exact products with
    // it, so with a NaN splitter every value after stage A is NaN, while a
    // value that stage A accepts never is.
    if (!std::isnan(kernel.Run(real, real, real, kNaN))) return StageA;
    // Exact differences: stage B's value is the determinant, and the tail
    // test returns it if stage B's bound does not.
    if (exactDifferences) return StageB;

    // The value each later stage returns when it is reached and decides.
    const double valueB = kernel.Run(never, always, always);
    const double valueC = kernel.Run(never, never, always);
    const double valueD = kernel.Run(never, never, never);

    // A bound's outcome shows only where the stage after it returns another
    // value than its own.
    bool bKnown = true, bDecides = false;
    if (!Same(valueB, valueD)) bDecides = Same(kernel.Run(never, real, never), valueB);
    else if (!Same(valueB, valueC)) bDecides = Same(kernel.Run(never, real, always), valueB);
    else bKnown = false;
    if (bKnown && bDecides) return StageB;

    const unsigned fromC = Same(valueC, valueD)
                               ? StageC | StageD
                               : (Same(kernel.Run(never, never, real), valueC) ? StageC : StageD);
    return bKnown ? fromC : StageB | fromC;
}

std::string DescribeStages(unsigned stages)
{
    std::string text;
    int remaining = 0;
    for (unsigned flag = StageA; flag <= StageD; flag <<= 1)
        if (stages & flag) ++remaining;
    for (int stage = 0; stage < 4; ++stage) {
        if (!(stages & (1u << stage))) continue;
        if (!text.empty()) text += remaining == 1 ? " or " : ", ";
        text += static_cast<char>('A' + stage);
        --remaining;
    }
    return text;
}

} // namespace qorcld_tool
