// The sign filters' double-double stage with explicit fused multiply-adds,
// four predicates in one table, and the batch sign forms' filters against a
// fixed object likewise. Compiled with -mfma; everything
// defined here is internal but the table, which SignFilter.cpp calls only
// where the processor runs fused multiply-adds: an inline function shared with
// other files, compiled here, could be the copy the linker keeps for every
// caller.
#include "kernel/FixedObjects.h"
#include "kernel/SignFilter.h"

#if !defined(__FMA__)
#error "SignFilterFma.cpp must be compiled with -mfma"
#endif

namespace qorcld {
namespace {

// Of this object alone, so that every instantiation on it is internal.
struct FmaProducts : FusedProducts {
};

} // namespace

const DoubleDoubleSigns kFusedDoubleDoubleSigns = MakeDoubleDoubleSigns<FmaProducts>(Predicates{});
const FixedObjectFilters kFusedFixedObjectFilters =
    MakeFixedObjectFilters<FmaProducts>(Predicates{});

} // namespace qorcld
