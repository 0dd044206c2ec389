// Interval arithmetic against MPFR on intervals decoded from the input:
// bounds of every kind (infinite, subnormal, at the edges of the finite
// range, signed zeros), point intervals, bounds a few ulps apart, intervals
// with a zero bound or zero inside, half-lines, now and then inverted or NaN
// bounds. Each operation on proper intervals gives the expected bounds and
// contains every member's result, the compound forms give what the plain
// ones give, and every operation leaves the thread rounding downward.
#include <string>
#include <vector>

#include "BitPatterns.h"
#include "FuzzTarget.h"
#include "IntervalOracle.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "ThreadRounding.h"

namespace {

using namespace interval_oracle;
using fuzz::Generator;

Bounds DecodeBounds(Generator& g)
{
    double x = fuzz::AnyDouble(g), y = x;
    switch (g.Index(6)) {
    case 0:
        y = fuzz::AnyDouble(g);
        break;
    case 1:
        break; // a point
    case 2:
        y = g.Nudge(x, 3);
        break;
    case 3: // zero inside
        x = -std::fabs(x);
        y = std::fabs(fuzz::AnyDouble(g));
        break;
    case 4:
        x = g.OneIn(2) ? 0.0 : -0.0;
        break; // a zero bound
    default:   // a half-line
        if (g.OneIn(2))
            y = INFINITY;
        else
            x = -INFINITY;
        break;
    }
    if (y < x && !g.OneIn(32)) std::swap(x, y);
    return {x, y};
}

// The bounds and two members between them.
std::vector<double> Members(Generator& g, const Bounds& b)
{
    std::vector<double> members{b.min, b.max};
    for (int i = 0; i < 2; ++i) {
        const double t = g.Uniform(0, 1);
        const double x = b.min * (1 - t) + b.max * t;
        members.push_back(std::isfinite(x) ? std::clamp(x, b.min, b.max) : b.max);
    }
    return members;
}

bool SameBounds(const QORCldInterval& x, const QORCldInterval& y)
{
    return SameBits(x.inf(), y.inf()) && SameBits(x.sup(), y.sup());
}

void Check(Generator& g, Op op, const Bounds& a, const Bounds& b)
{
    const QORCldInterval x(a.min, a.max), y(b.min, b.max);
    const QORCldInterval result = Compute(op, x, y);
    if (!rounding::ThreadRoundsIn(QORCldRounding::MinusInfinityMode))
        fuzz::Fail(Describe(op, a, b) + " left the thread rounding otherwise than downward");
    if (op == Op::Add || op == Op::Subtract) {
        QORCldInterval compound = x;
        if (op == Op::Add)
            compound += y;
        else
            compound -= y;
        QORCldInterval self = x;
        const QORCldInterval& sameObject = self;
        if (op == Op::Add)
            self += sameObject;
        else
            self -= sameObject;
        if (!SameBounds(compound, result) || !SameBounds(self, Compute(op, x, x)))
            fuzz::Fail(Describe(op, a, b) + ": the compound form differs");
    }
    if (!IsProper(a) || !IsProper(b)) return; // NaN or inverted bounds: it must only return
    const std::string mismatch = Mismatch(op, a, b, result, Members(g, a), Members(g, b));
    if (!mismatch.empty()) fuzz::Fail(mismatch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Generator g(data, size);
    const Bounds a = DecodeBounds(g), b = DecodeBounds(g);
    if (g.OneIn(2)) {
        Check(g, kOps[g.Index(4)], a, b);
    } else {
        for (Op op : kOps) Check(g, op, a, b);
    }
    QORCldRounding::SetNearestMode();
    return 0;
}
