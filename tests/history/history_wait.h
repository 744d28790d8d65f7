// Scene tests read the history file directly; the game writes it on a thread of its own, so
// they first wait for everything it was handed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "engine/scene.h"
#include "history/history_recorder.h"

namespace numerate::testing {

inline void WaitForHistory(platform::Scene& scene) {
    auto* recorder = scene.FindComponent<history::HistoryRecorder>();
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->WaitForPending(std::chrono::seconds(20)));
}

}  // namespace numerate::testing
