// A routine's wait of a length not asked for before is made without allocating while the
// kept room lasts, and stays where it is as more lengths come.
#include <gtest/gtest.h>

#include <cmath>

#include "alloc/AllocationCounter.h"
#include "game/util/Util.h"

namespace {

TEST(SharedWaitAllocation, ANewLengthAllocatesNothingAndKeptWaitsStay) {
    const engine::WaitForSeconds* first = nullptr;
    {
        testsupport::CountAllocations counting;
        first = &Util::WaitGet(12.345f);
        for (int i = 0; i < 20; ++i)
            Util::WaitGet(20.0f + static_cast<float>(i) * 0.25f);
        Util::WaitGet(std::nanf(""));
        Util::RealWaitGet(12.345f);
        EXPECT_EQ(counting.count(), 0);
    }
    // Past the kept room: the map takes the rest, and every wait is still found as it was.
    for (int i = 0; i < static_cast<int>(Util::SharedWaits<engine::WaitForSeconds>::kKept); ++i)
        Util::WaitGet(100.0f + static_cast<float>(i));
    EXPECT_EQ(&Util::WaitGet(12.345f), first);
    EXPECT_EQ(Util::WaitGet(12.345f).seconds, 12.345f);
    EXPECT_EQ(&Util::WaitGet(100.0f + 70.0f), &Util::WaitGet(170.0f));
    EXPECT_EQ(Util::WaitGet(170.0f).seconds, 170.0f);
    EXPECT_EQ(&Util::WaitGet(std::nanf("")), &Util::WaitGet(std::nanf("")));
}

}  // namespace
