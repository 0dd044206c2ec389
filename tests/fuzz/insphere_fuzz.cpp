// InSphere against the exact oracle on inputs decoded into points on or next
// to a sphere: lattice spheres, some with coordinates of 2^40 and more whose
// differences round, shifted, scaled, moved by ulps and with duplicated
// points; random and arbitrary doubles.
#include "ExactOracle.h"
#include "PredicateDecoders.h"
#include "PredicateFuzzing.h"
#include "QORCldExactPredicates.h"

namespace {

using predicate_testing::Generator;
using Case5 = predicate_testing::Case<3, 5>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QORCldExactPredicates predicates;
    Generator g(data, size);
    fuzz::CheckPredicate(
        "InSphere", g, fuzz::InSphereCase(g), fuzz::ExactRange{-152, 195},
        [](const Case5& p) {
            return predicates.InSphere(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                       p[4].data());
        },
        [](const Case5& p) {
            return oracle::InSphereSign(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                        p[4].data());
        });
    return 0;
}
