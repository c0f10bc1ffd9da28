// makeGermanLocale: compiles de_DE.UTF-8 into a test's own folder and points
// LOCPATH there, so a test does not depend on the locales the machine has
// generated; false when localedef cannot build it.
#pragma once

#include "temp_dir.h"

#include <cstdlib>
#include <string>

namespace testsupport {

inline bool makeGermanLocale(const TempDir& dir)
{
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir.path().c_str(), 1);
    return true;
}

} // namespace testsupport
