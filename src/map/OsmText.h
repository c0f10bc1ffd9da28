// Translation of the map's own texts (gettext domain of the application).
#pragma once

#include <string>

const char* osmTr(const char* message);
// A count in its plural form, as cvCountText.
std::string osmCountText(long long n, const char* singular, const char* plural);
