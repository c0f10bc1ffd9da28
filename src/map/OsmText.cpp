/*
 * Looks texts up in the application's own gettext domain, whatever default domain the process has
 * set.
 */
#include "OsmText.h"

#include "cvCountText.h"

#include <libintl.h>

namespace {

const char* const kDomain = "rovanta";

} // namespace

const char* osmTr(const char* message)
{
    return dgettext(kDomain, message);
}

std::string osmCountText(long long n, const char* singular, const char* plural)
{
    return cvCountText(kDomain, n, singular, plural);
}
