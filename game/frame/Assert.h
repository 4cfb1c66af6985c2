// The game's invariant check. TILECOVE_ASSERT(cond, what) stops the program with the place and
// `what` when cond is false, in the builds the tests and the sanitizer run (everything but
// Release, see CMakeLists.txt); in Release it is compiled out and cond is not evaluated.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(TILECOVE_ASSERTS) && TILECOVE_ASSERTS
#define TILECOVE_ASSERT(cond, what)                                                              \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, what, \
                         #cond);                                                                 \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
#else
#define TILECOVE_ASSERT(cond, what) \
    do {                            \
    } while (false)
#endif
