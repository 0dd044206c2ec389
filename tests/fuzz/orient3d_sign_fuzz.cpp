// Orient3DSign against the exact oracle over the whole range of finite doubles:
// points on or next to a plane (fuzz::Orient3DCase) carried anywhere in the
// range, and non-finite coordinates, for which the sign form answers 0.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "QORCldExactPredicates.h"
#include "SignFuzzing.h"

namespace {

using Case4 = predicate_testing::Case<3, 4>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    predicate_testing::Generator g(data, size);
    fuzz::CheckSignForm(
        "Orient3DSign", g, fuzz::Orient3DCase(g),
        [](const Case4& p) {
            return predicates.Orient3DSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
        },
        [](const Case4& p) {
            return oracle::Orient3DSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
        });
    return 0;
}
