// Counts the C++ allocations (operator new) made while a counter is alive.
#pragma once

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;
    // False where the counting can't be installed (sanitizer builds).
    static bool available();
};
