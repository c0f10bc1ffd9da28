/*
 * Looks messages up in the gettext domain "rovanta", whichever domain the program has set as
 * default.
 */
#include "NetText.h"

#include <libintl.h>

const char* netTr(const char* message)
{
    return dgettext("rovanta", message);
}
