// The wiring check: a piece the scene guarantees passes through; a missing one stops a debug
// build with what is missing and where, rather than skipping the work in silence.
#include "core/wired.h"

#include <gtest/gtest.h>

namespace {

TEST(Wired, APresentPieceIsTheGuardsTrue) {
    int piece = 0;
    int* wired = &piece;
    EXPECT_TRUE(NUMERATE_WIRED(wired && wired == &piece));
}

#ifndef NDEBUG
TEST(WiredDeathTest, AMissingPieceStopsADebugBuildNamingIt) {
    int* overlays = nullptr;
    EXPECT_DEATH((void)NUMERATE_WIRED(overlays), "wired_test.cpp:[0-9]+: not wired: overlays");
}
#endif

}  // namespace
