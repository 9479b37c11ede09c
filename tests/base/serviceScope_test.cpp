// A service held by a scope: started once, stopped once when the last holder ends, and not
// stopped at all when its start failed.
#include "base/ServiceScope.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/errorText.h"

namespace {

int gStarts = 0;
int gStops = 0;
bool gStartFails = false;

Status startService() {
    ++gStarts;
    if (gStartFails) return KW_ERROR("Cannot start !");
    return {};
}
void stopService() { ++gStops; }

using TestScope = ServiceScope<startService, stopService>;

}  // namespace

TEST(ServiceScope, StopsOnceWhenTheLastHolderEndsAndNeverAfterAFailedStart) {
    {
        Expected<TestScope> started = TestScope::start();
        ASSERT_TRUE(started.ok());
        std::optional<TestScope> holder;
        holder.emplace(std::move(*started));
        EXPECT_EQ(gStops, 0);
        holder.reset();
        EXPECT_EQ(gStops, 1);
    }  // the scope moved from stops nothing
    EXPECT_EQ(gStarts, 1);
    EXPECT_EQ(gStops, 1);

    gStartFails = true;
    EXPECT_EQ(messageOf(TestScope::start()), "Cannot start !");
    EXPECT_EQ(gStarts, 2);
    EXPECT_EQ(gStops, 1);
}
