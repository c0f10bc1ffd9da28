#include "OsmText.h"

#include <libintl.h>

const char* osmTr(const char* message)
{
    return dgettext("rovanta", message);
}
