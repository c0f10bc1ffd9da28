// Translation of the download's own texts (gettext domain of the application).
#pragma once

#include <string>

const char* netTr(const char* message);
// A count in its plural form, as cvCountText.
std::string netCountText(long long n, const char* singular, const char* plural);
