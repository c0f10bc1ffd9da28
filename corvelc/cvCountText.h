// Counts in texts, in the plural form the language asks for.
#pragma once

#include <string>

// A count with its noun in the form the language uses for n ("1 point",
// "2 points"): the translation in `domain` of singular or plural chosen for
// n, each holding "%d", which becomes n.
std::string cvCountText(const char* domain, long long n, const char* singular, const char* plural);
