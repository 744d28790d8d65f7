// The shuffle of the answer buttons' options.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace numerate::drill {

// Shuffles in place: for each i from 0 to n - 2 a j is drawn from i to n - 1 and the entries
// at i and j swap, so four options take three draws. Fewer than two entries stay as they are
// and draw nothing.
template <class T>
void Shuffle(std::vector<T>& list, platform::Random& random) {
    const std::size_t n = list.size();
    if (n < 2) return;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        int j = random.Range(static_cast<int>(i), static_cast<int>(n));
        // A substituted random source may answer outside the bounds; stay inside the list.
        if (j < static_cast<int>(i) || j >= static_cast<int>(n)) j = static_cast<int>(i);
        std::swap(list[i], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace numerate::drill
