// InSphereSign against the exact oracle over the whole range of finite doubles:
// points on or next to a sphere (fuzz::InSphereCase) carried anywhere in the
// range, and non-finite coordinates, for which the sign form answers 0.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "QORCldExactPredicates.h"
#include "SignFuzzing.h"

namespace {

using Case5 = predicate_testing::Case<3, 5>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    predicate_testing::Generator g(data, size);
    fuzz::CheckSignForm(
        "InSphereSign", g, fuzz::InSphereCase(g),
        [](const Case5& p) {
            return predicates.InSphereSign(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                           p[4].data());
        },
        [](const Case5& p) {
            return oracle::InSphereSign(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                        p[4].data());
        });
    return 0;
}
