// Names and labels with numbers in them: Format("PA1_Item_%d_%d.png", 5, 3) is
// "PA1_Item_5_3.png", Format("0%d", 4) is "04". One place for the game's printf-style patterns.
#pragma once

#include <string>

std::string Format(const char* format, int a);
std::string Format(const char* format, int a, int b);
