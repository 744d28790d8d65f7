// Replacement global allocation operators that count every allocation. Every form is
// replaced, so nothing allocated by the library's own operators reaches these deletes.
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The counter has a constant initialiser, so it is ready before dynamic initialisers in other
// files allocate. It only grows: no delete lowers it.
std::atomic<size_t> allocations{0};

// Failure comes back as null, which lets the throwing and the nothrow operators share this helper.
// The count rises before malloc runs, so a failed request counts too.
void* Allocate(std::size_t size) noexcept {
    // Relaxed order is enough: the increment must be atomic, but no other memory is published
    // through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which OrThrow would take for exhausted memory, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as C11 asked of aligned_alloc: 100 bytes
    // at alignment 64 give (100 + 63) / 64 * 64 = 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
// Turns a helper's null into the exception that the plain forms of new must throw.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace numerate::testing {
size_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
}  // namespace numerate::testing

// g++ sees the malloc/free pair behind new/delete once these are inlined and warns of a
// mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return OrThrow(AllocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return OrThrow(AllocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
// The alignment can be ignored because memory from aligned_alloc is released by free, just like
// memory from malloc.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
