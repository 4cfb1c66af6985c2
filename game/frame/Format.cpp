/*
 * Fills printf-style patterns through a 128-byte stack buffer, so a result is cut at 127
 * characters.
 */
#include "game/frame/Format.h"

#include <cstdio>

std::string Format(const char* format, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string Format(const char* format, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}
