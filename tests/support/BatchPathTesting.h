// The batch forms' paths as a test parameter: a suite derived from
// EveryBatchPath and instantiated with QORCLD_INSTANTIATE_ON_EVERY_BATCH_PATH
// runs each test on the portable, SSE2 and AVX2 paths, skipping those that
// this build does not hold or this processor does not run.
#ifndef QORCLD_TEST_BATCH_PATH_TESTING_H
#define QORCLD_TEST_BATCH_PATH_TESTING_H

#include <gtest/gtest.h>

#include <string>

#include "kernel/CpuFeatures.h"

namespace batch_path_testing {

inline const char* Name(qorcld::BatchPath path)
{
    switch (path) {
    case qorcld::BatchPath::Portable:
        return "Portable";
    case qorcld::BatchPath::Sse2:
        return "Sse2";
    case qorcld::BatchPath::Avx2:
        return "Avx2";
    }
    return "?";
}

class EveryBatchPath : public ::testing::TestWithParam<qorcld::BatchPath>
{
protected:
    void SetUp() override
    {
        if (!qorcld::BatchPathRuns(GetParam()))
            GTEST_SKIP() << Name(GetParam()) << ": not in this build, or not run by this processor";
    }
};

} // namespace batch_path_testing

#define QORCLD_INSTANTIATE_ON_EVERY_BATCH_PATH(Suite)                                              \
    INSTANTIATE_TEST_SUITE_P(EveryPath, Suite,                                                     \
                             ::testing::Values(qorcld::BatchPath::Portable,                        \
                                               qorcld::BatchPath::Sse2, qorcld::BatchPath::Avx2),  \
                             [](const ::testing::TestParamInfo<qorcld::BatchPath>& info) {         \
                                 return std::string(batch_path_testing::Name(info.param));         \
                             })

#endif
