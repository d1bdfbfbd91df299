// The browser's profile writes: at most every half second, at once when the
// page hides, one at a time, and nothing lost to a failed or overlapping write.
#include "host/webloop/sync_plan.h"

#include <gtest/gtest.h>

namespace {

using host::webloop::SyncPlan;

TEST(SyncPlan, NothingChangedWritesNothingEvenWhenHidden) {
    SyncPlan plan;
    EXPECT_FALSE(plan.due(0, false));
    EXPECT_FALSE(plan.due(10'000, true));
}

TEST(SyncPlan, ChangesAreWrittenAtMostEveryHalfSecond) {
    SyncPlan plan;
    plan.changed();
    ASSERT_TRUE(plan.due(0, false));  // the first change goes at once
    plan.started(0);
    plan.finished(true);
    plan.changed();
    EXPECT_FALSE(plan.due(499.9, false));
    EXPECT_TRUE(plan.due(500, false));
}

TEST(SyncPlan, HidingWritesAtOnce) {
    SyncPlan plan;
    plan.changed();
    plan.started(1000);
    plan.finished(true);
    plan.changed();
    EXPECT_FALSE(plan.due(1100, false));
    EXPECT_TRUE(plan.due(1100, true));
}

TEST(SyncPlan, OneWriteAtATimeAndAChangeDuringItIsWrittenAfter) {
    SyncPlan plan;
    plan.changed();
    plan.started(0);
    plan.changed();  // while the first write is in flight
    EXPECT_FALSE(plan.due(2000, true));
    plan.finished(true);
    EXPECT_TRUE(plan.due(2000, false));
}

TEST(SyncPlan, AFailedWriteIsOwedAgain) {
    SyncPlan plan;
    plan.changed();
    plan.started(0);
    plan.finished(false);
    EXPECT_TRUE(plan.owed());
    EXPECT_FALSE(plan.due(100, false));
    EXPECT_TRUE(plan.due(500, false));
    plan.started(500);
    plan.finished(true);
    EXPECT_FALSE(plan.owed());
    EXPECT_FALSE(plan.due(5000, true));
}

}  // namespace
