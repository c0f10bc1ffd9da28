#include "cvSystemLanguage.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// On Linux the locale settings of the environment, read in gettext's order:
// a program whose message locale is the plain C locale shows its source texts;
// otherwise the first entry of the LANGUAGE list wins, then LC_ALL,
// LC_MESSAGES and LANG.
std::string cvTrPlatformLanguage()
{
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        return {};
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string entries = list;
        size_t start = 0;
        while (start <= entries.size()) {
            const size_t end = std::min(entries.find(':', start), entries.size());
            if (end > start)
                return entries.substr(start, end - start);
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}
