// Orient2DSign against the exact oracle over the whole range of finite doubles:
// points on or next to a line (fuzz::Orient2DCase) carried anywhere in the
// range, and non-finite coordinates, for which the sign form answers 0.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "QORCldExactPredicates.h"
#include "SignFuzzing.h"

namespace {

using predicate_testing::Triangle;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    predicate_testing::Generator g(data, size);
    fuzz::CheckSignForm(
        "Orient2DSign", g, fuzz::Orient2DCase(g),
        [](const Triangle& p) {
            return predicates.Orient2DSign(p[0].data(), p[1].data(), p[2].data());
        },
        [](const Triangle& p) {
            return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data());
        });
    return 0;
}
