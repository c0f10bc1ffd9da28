// The application's translations: gettext under the text domain "rovanta".
#pragma once

#include <string>
#include <vector>

extern const char* const kTextDomain;

// Directories that may hold the catalogues, in the order they are tried;
// the first two and the last need the program's path (null or empty: left out).
std::vector<std::string> localeCandidates(const char* executablePath);

// Adopts the user's locale and binds the domain to the first existing
// candidate directory, with UTF-8 output. Called once at start-up. The
// candidates relative to the working directory are taken relative to
// `relativeTo` instead when that is given (the data root, before the program
// has moved there).
void initializeLocale(const char* executablePath, const std::string& relativeTo = std::string());

// The translation of message, or message itself when there is none.
const char* _(const char* message);

// A count with its noun in the form the language uses for n ("1 point",
// "2 points"): the translation of singular or plural chosen for n, each
// holding "%d", which becomes n.
std::string countText(long n, const char* singular, const char* plural);

// Marks a text for the catalogue where it is defined; it is translated with _
// where it is used.
constexpr const char* N_(const char* text)
{
    return text;
}
