// Orient2D against the exact oracle on inputs decoded into points on or next
// to a line: lattice lines shifted by large offsets, rounded lines, tails that
// decide alone, the 2^-53 grid of the demo, random and arbitrary doubles.
#include "ExactOracle.h"
#include "PredicateFuzzing.h"
#include "QORCldExactPredicates.h"

namespace {

using predicate_testing::Generator;
using predicate_testing::Point;
using predicate_testing::Triangle;

// The demo's configuration: a point of the grid s + 0.5 + i u, s + 0.5 + j u
// (u the ulp there) against the line through (s + 12, s + 12), (s + 24, s + 24).
Triangle GridCase(Generator& g)
{
    const double shift = g.OneIn(2) ? 0.0 : g.PowerOfTwo(0, 40);
    const double origin = shift + 0.5;
    const double ulp = std::nextafter(origin, INFINITY) - origin;
    return {Point<2>{origin + g.Integer(0, 127) * ulp, origin + g.Integer(0, 127) * ulp},
            Point<2>{shift + 12, shift + 12}, Point<2>{shift + 24, shift + 24}};
}

Triangle Decode(Generator& g)
{
    switch (g.Index(6)) {
    case 0: return predicate_testing::CollinearCase(g);
    case 1: return predicate_testing::NearLineCase(g);
    case 2: return predicate_testing::SecondOrderCase(g);
    case 3: return GridCase(g);
    case 4: return predicate_testing::RandomCase<2, 3>(g);
    default: return fuzz::AnyCase<2, 3>(g);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    Generator g(data, size);
    fuzz::CheckPredicate(
        "Orient2D", g, Decode(g), fuzz::ExactRange{-459, 500},
        [](const Triangle& p) {
            return predicates.Orient2D(p[0].data(), p[1].data(), p[2].data());
        },
        [](const Triangle& p) {
            return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data());
        });
    return 0;
}
