// The rounding record of each thread of a host that loaded the shared library:
// the loading thread's is filled while the library loads, and a thread started
// later fills its own from its own direction, not from the loading thread's.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "QORCldRounding.h"
#include "ThreadRounding.h"

namespace {

using Mode = QORCldRounding::RoundingMode;

// Runs while this program starts, after the library's load-time initialisers
// (a shared library is initialised before the program that loads it) and
// before the loading thread has called the library: the direction is changed
// behind the library's back, so SetNearestMode changes nothing only if the
// record already named nearest, read at load. Leaves the thread at nearest.
Mode DirectionAfterSetNearestBehindTheRecord()
{
    rounding::SetPlatformDirection(QORCldRounding::PlusInfinityMode);
    QORCldRounding::SetNearestMode();
    const Mode direction = rounding::ObservedDirection();
    rounding::SetPlatformDirection(QORCldRounding::NearestMode);
    return direction;
}

const Mode gDirectionAtStart = DirectionAfterSetNearestBehindTheRecord();

TEST(RoundingRecordOfEachThread, LoadingThreadRecordIsFilledAtLoad)
{
    EXPECT_EQ(gDirectionAtStart, QORCldRounding::PlusInfinityMode);
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
}

// A thread started after loading, in each direction: its first SetNearestMode
// reads that direction into its record and so changes it to nearest; from
// then on its record is trusted, and a change behind its back is not seen.
TEST(RoundingRecordOfEachThread, LaterThreadFillsItsRecordFromItsOwnDirection)
{
    const struct {
        const char* name;
        Mode mode;
    } kStarts[] = {
        {"toward zero", QORCldRounding::TowardZeroMode},
        {"minus infinity", QORCldRounding::MinusInfinityMode},
        {"plus infinity", QORCldRounding::PlusInfinityMode},
    };
    for (const auto& start : kStarts) {
        SCOPED_TRACE(start.name);
        std::thread([&start] {
            rounding::SetPlatformDirection(start.mode);
            QORCldRounding::SetNearestMode();
            EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
            rounding::SetPlatformDirection(start.mode);
            QORCldRounding::SetNearestMode();
            EXPECT_TRUE(rounding::ThreadRoundsIn(start.mode)) << "the record is trusted";
            QORCldRounding resynchronise;
            QORCldRounding::SetNearestMode();
            EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
        }).join();
    }
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
}

} // namespace
