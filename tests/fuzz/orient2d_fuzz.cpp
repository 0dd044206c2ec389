// Orient2D against the exact oracle on inputs decoded into points on or next
// to a line: lattice lines shifted by large offsets, rounded lines, tails that
// decide alone, the 2^-53 grid of the demo, random and arbitrary doubles.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "PredicateFuzzing.h"
#include "QORCldExactPredicates.h"

namespace {

using predicate_testing::Generator;
using predicate_testing::Triangle;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    Generator g(data, size);
    fuzz::CheckPredicate(
        "Orient2D", g, fuzz::Orient2DCase(g), fuzz::ExactRange{-459, 500},
        [](const Triangle& p) {
            return predicates.Orient2D(p[0].data(), p[1].data(), p[2].data());
        },
        [](const Triangle& p) {
            return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data());
        });
    return 0;
}
