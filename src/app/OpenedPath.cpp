/*
 * Gives the user a reason when a path names a folder; a path that cannot be examined gets none.
 */
#include "OpenedPath.h"

#include "Locale.h"

#include <filesystem>
#include <system_error>

std::string folderRefusal(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::u8path(path), error))
        return std::string();
    return _("This is a folder, not a file: ") + path;
}
