// The application's translations: gettext under the text domain "rovanta".
#pragma once

#include <string>
#include <vector>

extern const char* const kTextDomain;

// Directories that may hold the catalogues, in the order they are tried;
// the first two and the last need the program's path (null or empty: left out).
std::vector<std::string> localeCandidates(const char* executablePath);

// Adopts the user's locale and binds the domain to the first existing
// candidate directory, with UTF-8 output. Called once at start-up.
void initializeLocale(const char* executablePath);

// The translation of message, or message itself when there is none.
const char* _(const char* message);
