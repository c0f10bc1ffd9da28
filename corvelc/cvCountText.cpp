/*
 * Lets gettext pick the wording for n, then swaps the first "%d" for the digits, if there is one.
 */
#include "cvCountText.h"

#include <libintl.h>

std::string cvCountText(const char* domain, long long n, const char* singular, const char* plural)
{
    std::string text = dngettext(domain, singular, plural, static_cast<unsigned long>(n));
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(n));
    return text;
}
