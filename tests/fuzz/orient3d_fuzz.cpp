// Orient3D against the exact oracle on inputs decoded into points on or next
// to a plane: lattice planes shifted by large offsets or anchored next to the
// origin, planes with only some tails nonzero, random and arbitrary doubles.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "PredicateFuzzing.h"
#include "QORCldExactPredicates.h"

namespace {

using predicate_testing::Generator;
using Case4 = predicate_testing::Case<3, 4>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    Generator g(data, size);
    fuzz::CheckPredicate(
        "Orient3D", g, fuzz::Orient3DCase(g), fuzz::ExactRange{-288, 330},
        [](const Case4& p) {
            return predicates.Orient3D(p[0].data(), p[1].data(), p[2].data(), p[3].data());
        },
        [](const Case4& p) {
            return oracle::Orient3DSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
        });
    return 0;
}
