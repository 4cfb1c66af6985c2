// The test program's replacement of the global operator new: it counts while asked to. Under
// AddressSanitizer the sanitizer keeps its own operator new and nothing is counted.
#include "tests/sdl/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new and delete with malloc and free, and counts the allocations
// made while an AllocationCounter lives. The flag and the count are shared by all counters and
// threads, so counters must not overlap: a second one restarts the count, and destroying either
// stops the counting.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

AllocationCounter::AllocationCounter() {
    // Zeroed before counting starts; the other order could wipe out an allocation another thread
    // had just made.
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() {
    counting = false;
}

long AllocationCounter::count() const {
    return allocations.load();
}

bool AllocationCounter::available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {
void* allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) ++allocations;
    // malloc(0) may return null, which the callers would take for a failure, so zero bytes become
    // one.
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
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
#endif
