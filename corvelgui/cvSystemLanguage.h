#pragma once
// The platform's answer to "which language does the user want", before
// normalisation. Kept apart so each platform supplies its own source.
#include <string>

std::string cvTrPlatformLanguage();
