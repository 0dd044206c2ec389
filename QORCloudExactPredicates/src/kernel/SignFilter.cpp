// The choice of the sign filters' double-double stage: Dekker's products, or
// fused multiply-adds where the processor has them.
#include "kernel/SignFilter.h"

#include "kernel/CpuFeatures.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {
namespace {

static_assert(QORCldExactKernel()._Epsilon == kUnitRoundoff
                  && QORCldExactKernel()._Splitter == kSplitter,
              "the filters' constants are the kernel's");

constexpr DoubleDoubleSigns kSplitDoubleDoubleSigns =
    MakeDoubleDoubleSigns<SplitProducts>(Predicates{});

} // namespace

const DoubleDoubleSigns& ChosenDoubleDoubleSigns()
{
#if defined(QORCLD_SIGN_FILTER_FMA)
    static const DoubleDoubleSigns& chosen =
        FusedMultiplyAddRuns() ? kFusedDoubleDoubleSigns : kSplitDoubleDoubleSigns;
    return chosen;
#else
    return kSplitDoubleDoubleSigns;
#endif
}

} // namespace qorcld
