// Counts the allocations made through the global operator new while a scope lives, for
// tests that show a step allocates nothing (the replacement operators are in
// counting_allocator.cpp and count for the whole test program).
#pragma once

#include <cstddef>

namespace numerate::testing {

size_t AllocationCount();

class CountAllocations {
public:
    CountAllocations() : start_(AllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }

private:
    size_t start_;
};

}  // namespace numerate::testing
