/*
 * Chooses the folder of the translation catalogues, binds the gettext domain to it and looks texts
 * up there. Start-up has to run before the first lookup, because gettext hands texts back
 * untranslated until a locale is adopted.
 */
#include "Locale.h"

#include "cvCountText.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>

namespace fs = std::filesystem;

const char* const kTextDomain = "rovanta";

std::vector<std::string> localeCandidates(const char* executablePath)
{
    std::vector<std::string> candidates;
    std::string exeDir;
    const bool haveExe = executablePath != nullptr && executablePath[0] != '\0';
    if (haveExe) {
        // A relative program path is resolved against the working directory of this moment, so
        // call this before that directory changes.
        exeDir = fs::absolute(fs::u8path(executablePath)).parent_path().u8string();
        candidates.push_back(exeDir + "/data/locale");
        candidates.push_back(exeDir + "/locale");
    }
    candidates.push_back("data/locale");
    candidates.push_back("locale");
    candidates.push_back("../share/locale");
    if (haveExe)
        candidates.push_back(exeDir + "/../share/locale");
    return candidates;
}

void initializeLocale(const char* executablePath, const std::string& relativeTo)
{
    // Only the C library adopts the user's locale; the streams keep the
    // classic one, so numbers formatted through them keep the full stop.
    std::setlocale(LC_ALL, "");
    for (const std::string& candidate : localeCandidates(executablePath)) {
        const fs::path path = fs::u8path(candidate);
        // With relativeTo "/opt/app", "data/locale" becomes "/opt/app/data/locale"; the folders
        // beside the program are absolute and stay as they are.
        const std::string dir =
            relativeTo.empty() || path.is_absolute() ? candidate : (fs::u8path(relativeTo) / path).u8string();
        // With an error code a folder that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory(fs::u8path(dir), ec)) {
            // The first folder found wins, even if it holds no catalogue for the user's language.
            // Without a match gettext keeps its built-in default folder.
            bindtextdomain(kTextDomain, dir.c_str());
            break;
        }
    }
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

const char* _(const char* message)
{
    // The result belongs to gettext or is message itself, so callers must not free or change it.
    return gettext(message);
}

std::string countText(long n, const char* singular, const char* plural)
{
    return cvCountText(kTextDomain, n, singular, plural);
}
