// The kernel's constants, bit for bit, in both load-time instances.
#include <gtest/gtest.h>

#include "BitPatterns.h"
#include "kernel/QORCldExactKernel.h"

namespace {

struct ConstantRow {
    const char* name;
    double QORCldExactKernel::*field;
    double expected;
};

const ConstantRow kConstants[] = {
    {"_Splitter", &QORCldExactKernel::_Splitter, 134217729.0},
    {"_Epsilon", &QORCldExactKernel::_Epsilon, 0x1p-53},
    {"_ResultErrBound", &QORCldExactKernel::_ResultErrBound, 0x1.8000000000002p-52},
    {"_Orient2DErrBoundA", &QORCldExactKernel::_Orient2DErrBoundA, 0x1.8000000000004p-52},
    {"_Orient2DErrBoundB", &QORCldExactKernel::_Orient2DErrBoundB, 0x1.0000000000003p-52},
    {"_Orient2DErrBoundC", &QORCldExactKernel::_Orient2DErrBoundC, 0x1.2000000000004p-103},
    {"_Orient3DErrBoundA", &QORCldExactKernel::_Orient3DErrBoundA, 0x1.c000000000007p-51},
    {"_Orient3DErrBoundB", &QORCldExactKernel::_Orient3DErrBoundB, 0x1.8000000000007p-52},
    {"_Orient3DErrBoundC", &QORCldExactKernel::_Orient3DErrBoundC, 0x1.a000000000009p-102},
    {"_InCircleErrBoundA", &QORCldExactKernel::_InCircleErrBoundA, 0x1.4000000000006p-50},
    {"_InCircleErrBoundB", &QORCldExactKernel::_InCircleErrBoundB, 0x1.0000000000006p-51},
    {"_InCircleErrBoundC", &QORCldExactKernel::_InCircleErrBoundC, 0x1.6000000000009p-101},
    {"_InSphereErrBoundA", &QORCldExactKernel::_InSphereErrBoundA, 0x1.0000000000007p-49},
    {"_InSphereErrBoundB", &QORCldExactKernel::_InSphereErrBoundB, 0x1.4000000000009p-51},
    {"_InSphereErrBoundC", &QORCldExactKernel::_InSphereErrBoundC, 0x1.1c0000000000bp-100},
};

void ExpectTableValues(const QORCldExactKernel& kernel)
{
    EXPECT_TRUE(kernel._Initialized);
    for (const ConstantRow& row : kConstants) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(SameBits(kernel.*row.field, row.expected))
            << std::hexfloat << kernel.*row.field << " != " << row.expected;
    }
}

TEST(KernelConstants, BothLoadTimeKernelsHoldTheTable)
{
    {
        SCOPED_TRACE("_PredicatesKernel");
        ExpectTableValues(_PredicatesKernel);
    }
    {
        SCOPED_TRACE("_RingKernel");
        ExpectTableValues(_RingKernel);
    }
}

// A dynamic initialiser of another translation unit, which may run before any
// initialiser of the library's (here it does: this object comes first in the
// link). A host that links the static library and calls a predicate from a
// static constructor depends on the kernels' constants being there already.
const QORCldExactKernel kCopyMadeAtStaticInitialisation = _PredicatesKernel;

TEST(KernelConstants, HoldBeforeAnyDynamicInitialiser)
{
    ExpectTableValues(kCopyMadeAtStaticInitialisation);
}

TEST(KernelConstants, InitOnAnInitialisedKernelChangesNothing)
{
    QORCldExactKernel kernel;
    kernel._Splitter = 3.0; // a value Init would never compute
    kernel.Init();
    EXPECT_EQ(kernel._Splitter, 3.0);
}

TEST(KernelConstants, ConstructionAlwaysRecomputes)
{
    // Placement over garbage that claims to be initialised: the constructor
    // clears the flag before Init, so the constants come out right anyway.
    alignas(QORCldExactKernel) unsigned char storage[sizeof(QORCldExactKernel)];
    std::memset(storage, 0xff, sizeof storage);
    QORCldExactKernel* kernel = new (storage) QORCldExactKernel();
    ExpectTableValues(*kernel);
}

} // namespace
