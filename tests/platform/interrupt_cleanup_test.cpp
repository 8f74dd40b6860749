// Interrupts held back while outputs are made or put in place.
#include "platform/interrupt_cleanup.h"

#include <gtest/gtest.h>

namespace {

bool interrupt_is_held() {
  sigset_t now;
  sigprocmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, SIGINT) == 1 && sigismember(&now, SIGTERM) == 1 && sigismember(&now, SIGHUP) == 1;
}

// A new file made inside the hold that puts the outputs in place must not
// let an interrupt through between the two.
TEST(InterruptHold, AnInnerHoldEndsWithTheOuterStillHolding) {
  ASSERT_FALSE(interrupt_is_held());
  {
    interrupt_cleanup::Hold outer;
    {
      interrupt_cleanup::Hold inner;
      EXPECT_TRUE(interrupt_is_held());
    }
    EXPECT_TRUE(interrupt_is_held());
  }
  EXPECT_FALSE(interrupt_is_held());
}

}  // namespace
