// Rounding-direction control: what each operation does to the thread's
// direction and record, and when it calls the platform at all.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PlatformCallCounter.h"
#include "QORCldRounding.h"
#include "ThreadRounding.h"
#include "rounding/RoundingRecord.h"

namespace {

using Mode = QORCldRounding::RoundingMode;

// Pairs a mode with the static setter that establishes it, so tests can loop over pairs of
// directions instead of spelling out each combination.
struct Direction {
    const char* name;
    Mode mode;
    void (*set)();
};

// Nearest comes first and there are four entries. ThreadsKeepTheirOwnDirectionAndRecord indexes
// this table modulo 4, so a new entry means changing that literal too.
const Direction kDirections[] = {
    {"nearest", QORCldRounding::NearestMode, &QORCldRounding::SetNearestMode},
    {"toward zero", QORCldRounding::TowardZeroMode, &QORCldRounding::SetTowardZeroMode},
    {"minus infinity", QORCldRounding::MinusInfinityMode, &QORCldRounding::SetMinusInfinityMode},
    {"plus infinity", QORCldRounding::PlusInfinityMode, &QORCldRounding::SetPlusInfinityMode},
};

// Platform calls made by the calling thread since the counter was taken.
class PlatformCalls
{
public:
    // The baseline is taken at construction, so declare the counter after any preparatory calls
    // and directly before the operation being measured.
    PlatformCalls() : _start(rounding::PlatformCallCount()) {}
    unsigned long long Made() const { return rounding::PlatformCallCount() - _start; }

private:
    unsigned long long _start;
};

// The direction three ways, the arithmetic's, the platform's word and the
// library's record.
void ExpectThreadState(Mode direction, Mode record)
{
    // Direction and record are separate parameters because the stale-record tests expect them to
    // differ. Tests read Made() before coming here, or take a new counter afterwards, so these
    // queries never enter a measured count.
    EXPECT_EQ(rounding::ObservedDirection(), direction);
    EXPECT_EQ(rounding::PlatformDirection(), direction);
    EXPECT_EQ(qorcld::RecordedRoundingMode(), record);
}

// Every test starts and ends rounding to nearest with a true record.
class RoundingControl : public ::testing::Test
{
protected:
    void SetUp() override { ResetToNearest(); }
    void TearDown() override { ResetToNearest(); }

    // Also repairs a record left stale by the previous test, which a plain SetNearestMode() could
    // not do.
    static void ResetToNearest()
    {
        // The platform must be set first. The guard's constructor then reads nearest into the
        // record, and its destructor finds record and saved mode equal and changes nothing. In the
        // other order the record would keep the old direction.
        rounding::SetPlatformDirection(QORCldRounding::NearestMode);
        QORCldRounding resynchronise;
    }
};

TEST_F(RoundingControl, LoadingThreadRecordIsNearestAndSetNearestIsFree)
{
    // The record was filled at load, before any test ran.
    EXPECT_EQ(qorcld::RecordedRoundingMode(), QORCldRounding::NearestMode);
    // The record already names nearest, so the setter has nothing to change and must return
    // without reaching the platform.
    PlatformCalls calls;
    QORCldRounding::SetNearestMode();
    EXPECT_EQ(calls.Made(), 0u);
    ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
}

TEST_F(RoundingControl, EachSetterChangesOnceThenSkips)
{
    for (const Direction& from : kDirections) {
        for (const Direction& to : kDirections) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            // This call may or may not reach the platform, depending on where the previous pair
            // ended, so the counter starts after it. For nearest -> toward zero the first to.set()
            // costs one call and the second none; for nearest -> nearest both are free.
            from.set();
            PlatformCalls first;
            to.set();
            EXPECT_EQ(first.Made(), from.mode == to.mode ? 0u : 1u);
            ExpectThreadState(to.mode, to.mode);
            PlatformCalls second;
            to.set();
            EXPECT_EQ(second.Made(), 0u);
            ExpectThreadState(to.mode, to.mode);
        }
    }
}

TEST_F(RoundingControl, GuardReadsEachDirectionAndRestoresIt)
{
    for (const Direction& saved : kDirections) {
        for (const Direction& changed : kDirections) {
            SCOPED_TRACE(std::string(saved.name) + ", changed to " + changed.name);
            // Bypasses the record, which may still name the previous iteration's direction.
            // Construction therefore has to read the platform, the single call expected below, and
            // must correct the record.
            rounding::SetPlatformDirection(saved.mode);
            PlatformCalls construction;
            // Held by pointer so that destruction happens at a chosen point, between taking the
            // destruction counter and checking it.
            auto guard = std::make_unique<QORCldRounding>();
            EXPECT_EQ(construction.Made(), 1u);
            EXPECT_EQ(qorcld::RecordedRoundingMode(), saved.mode);
            changed.set();
            ExpectThreadState(changed.mode, changed.mode);
            PlatformCalls destruction;
            guard.reset();
            // The destructor compares its saved mode with the record: saved nearest and changed to
            // plus infinity costs one set, saved and changed both nearest costs none.
            EXPECT_EQ(destruction.Made(), saved.mode == changed.mode ? 0u : 1u);
            ExpectThreadState(saved.mode, saved.mode);
        }
    }
}

TEST_F(RoundingControl, GuardDestroyedWhenRecordNamesItsDirectionMakesNoCall)
{
    // The direction goes minus, plus, minus infinity while the guard lives. What counts at
    // destruction is the current record, not that changes took place in between, so no call is
    // due.
    QORCldRounding::SetMinusInfinityMode();
    auto* guard = new QORCldRounding;
    QORCldRounding::SetPlusInfinityMode();
    QORCldRounding::SetMinusInfinityMode();
    PlatformCalls calls;
    delete guard;
    EXPECT_EQ(calls.Made(), 0u);
    ExpectThreadState(QORCldRounding::MinusInfinityMode, QORCldRounding::MinusInfinityMode);
}

TEST_F(RoundingControl, ResetOriginalModeRestoresAgainLater)
{
    // Saves the nearest direction left by SetUp. Resetting does not use up the saved mode: the
    // first pass, nearest, needs no call, and the three later passes need one each.
    QORCldRounding guard;
    for (const Direction& changed : kDirections) {
        SCOPED_TRACE(changed.name);
        changed.set();
        PlatformCalls calls;
        guard.ResetOriginalMode();
        EXPECT_EQ(calls.Made(), changed.mode == QORCldRounding::NearestMode ? 0u : 1u);
        ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
    }
}

TEST_F(RoundingControl, NestedGuardsRestoreInTurn)
{
    {
        QORCldRounding outer;
        QORCldRounding::SetMinusInfinityMode();
        {
            // Saves minus infinity, the direction in force at this point, not the nearest held by
            // the outer guard. Leaving the scopes must therefore step back through minus infinity
            // to nearest.
            QORCldRounding inner;
            QORCldRounding::SetPlusInfinityMode();
            ExpectThreadState(QORCldRounding::PlusInfinityMode, QORCldRounding::PlusInfinityMode);
        }
        ExpectThreadState(QORCldRounding::MinusInfinityMode, QORCldRounding::MinusInfinityMode);
    }
    ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
}

TEST_F(RoundingControl, CopyRestoresTheDirectionOfItsSource)
{
    QORCldRounding::SetTowardZeroMode();
    auto* source = new QORCldRounding;
    // Moves the thread away from the source's saved direction, so a copy that took the current
    // direction instead of the saved one would end at plus infinity and fail below.
    QORCldRounding::SetPlusInfinityMode();
    PlatformCalls copying;
    auto* copy = new QORCldRounding(*source);
    EXPECT_EQ(copying.Made(), 0u) << "a copy reads nothing";
    EXPECT_EQ(qorcld::RecordedRoundingMode(), QORCldRounding::PlusInfinityMode);
    delete source;
    ExpectThreadState(QORCldRounding::TowardZeroMode, QORCldRounding::TowardZeroMode);
    // Deleting the source has already restored toward zero. Without leaving it again, the copy's
    // destructor would have nothing to restore and the last check would prove nothing.
    QORCldRounding::SetPlusInfinityMode();
    delete copy;
    ExpectThreadState(QORCldRounding::TowardZeroMode, QORCldRounding::TowardZeroMode);
}

TEST_F(RoundingControl, AssignmentReplacesTheSavedDirection)
{
    QORCldRounding::SetPlusInfinityMode();
    QORCldRounding upward;
    QORCldRounding::SetTowardZeroMode();
    {
        // Saves toward zero first, which the assignment must overwrite with the plus infinity
        // saved by upward. If it did not, the end of this scope would leave the thread rounding
        // toward zero.
        QORCldRounding guard;
        PlatformCalls assigning;
        QORCldRounding& result = (guard = upward);
        EXPECT_EQ(&result, &guard);
        EXPECT_EQ(assigning.Made(), 0u);
        EXPECT_EQ(qorcld::RecordedRoundingMode(), QORCldRounding::TowardZeroMode);
    }
    ExpectThreadState(QORCldRounding::PlusInfinityMode, QORCldRounding::PlusInfinityMode);
}

TEST_F(RoundingControl, StaleRecordIsTrustedUntilAGuardIsConstructed)
{
    rounding::SetPlatformDirection(QORCldRounding::PlusInfinityMode); // behind the class's back
    PlatformCalls skipped;
    QORCldRounding::SetNearestMode();
    EXPECT_EQ(skipped.Made(), 0u);
    ExpectThreadState(QORCldRounding::PlusInfinityMode, QORCldRounding::NearestMode);

    // Construction reads the true direction into the record, so the following SetNearestMode()
    // sees a difference and really changes it. At the end of the test this guard restores plus
    // infinity, which TearDown then undoes.
    QORCldRounding resynchronise;
    EXPECT_EQ(qorcld::RecordedRoundingMode(), QORCldRounding::PlusInfinityMode);
    QORCldRounding::SetNearestMode();
    ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
}

TEST_F(RoundingControl, GuardJudgesByTheStaleRecord)
{
    {
        QORCldRounding guard; // saves nearest
        rounding::SetPlatformDirection(QORCldRounding::MinusInfinityMode);
        PlatformCalls calls;
        // Saved mode and record both say nearest, so nothing is restored although the platform
        // rounds to minus infinity. The destructor decides the same way, hence the identical
        // expectation after the scope.
        guard.ResetOriginalMode();
        EXPECT_EQ(calls.Made(), 0u);
        ExpectThreadState(QORCldRounding::MinusInfinityMode, QORCldRounding::NearestMode);
    }
    ExpectThreadState(QORCldRounding::MinusInfinityMode, QORCldRounding::NearestMode);
}

// A thread's record is filled from that thread's own direction the first
// time it is consulted: one read, and a set only if the direction differs.
TEST_F(RoundingControl, NewThreadFillsItsRecordFromItsOwnDirection)
{
    std::thread([] {
        rounding::SetPlatformDirection(QORCldRounding::PlusInfinityMode);
        // Setting the platform directly does not fill the record, so the new thread still holds
        // the unread marker when the counted setter runs.
        EXPECT_EQ(qorcld::RecordedRoundingMode(), qorcld::kUnreadRoundingMode);
        PlatformCalls first;
        QORCldRounding::SetPlusInfinityMode();
        EXPECT_EQ(first.Made(), 1u) << "one read, no set";
        ExpectThreadState(QORCldRounding::PlusInfinityMode, QORCldRounding::PlusInfinityMode);
        QORCldRounding::SetNearestMode();
        ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
    }).join();
    // The guard restores minus infinity as this thread ends, so the final check shows that the
    // main thread keeps nearest even then.
    std::thread([] {
        rounding::SetPlatformDirection(QORCldRounding::MinusInfinityMode);
        QORCldRounding guard; // saves minus infinity
        QORCldRounding::SetNearestMode();
    }).join();
    ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
}

// Threads in all four directions at once: none sees another's direction or
// record, before or after the others change theirs.
TEST_F(RoundingControl, ThreadsKeepTheirOwnDirectionAndRecord)
{
    constexpr int kRounds = 200;
    std::atomic<int> arrived{0};
    auto waitForAll = [&](int round) {
        // The count is never reset. Barrier 0 opens at 4 arrivals, barrier 1 at 8, and so on, so a
        // thread that runs ahead to the next barrier cannot block one still leaving this one. The
        // 4 must equal the number of threads.
        const int target = (round + 1) * 4;
        arrived.fetch_add(1);
        while (arrived.load() < target) std::this_thread::yield();
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // In each round the four threads hold four different directions: thread 1 takes
                // toward zero in round 0 and minus infinity in round 1.
                const Direction& mine = kDirections[(t + round) % 4];
                mine.set();
                // The first barrier delays checking until all threads have set their direction;
                // the second keeps any of them from changing it until all have checked.
                waitForAll(2 * round);
                ExpectThreadState(mine.mode, mine.mode);
                waitForAll(2 * round + 1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    ExpectThreadState(QORCldRounding::NearestMode, QORCldRounding::NearestMode);
}

} // namespace
