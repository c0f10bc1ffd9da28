/*
 * Reads directories and works out paths for the file chooser, using std::filesystem. Strings
 * become paths through u8path and come back through u8string. File system queries take an
 * error_code, so a failed one ends in a false result, Missing or a fallback value instead of an
 * exception. No state is kept between calls.
 */
#include "GuiDirListing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
char asciiLower(char c)
{
    // Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
    // through untouched.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The entry's type, following a link; false when it cannot be told. The
// directory entry answers from the type the directory read gave, and asks the
// file system only for links and entries without a type.
bool entryIsDirectory(const fs::directory_entry& entry, bool& isDir)
{
    std::error_code ec;
    isDir = entry.is_directory(ec);
    return !ec;
}

bool byName(const GuiDirEntry& a, const GuiDirEntry& b)
{
    return a.name < b.name;
}
} // namespace

bool GuiExtensionMatches(const std::string& name, const std::vector<std::string>& filters)
{
    // The extension includes its dot, so the filters must too: "photo.PNG" gives ".PNG", which
    // matches ".png" but not "png".
    const std::string ext = fs::u8path(name).extension().u8string();
    return std::any_of(filters.begin(), filters.end(),
                       [&](const std::string& filter) { return equalIgnoringAsciiCase(ext, filter); });
}

bool GuiListDirectory(const std::string& dir, const std::vector<std::string>& filters,
                      std::vector<GuiDirEntry>& out)
{
    out.clear();
    const fs::path path = fs::u8path(dir);
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return false;

    std::vector<GuiDirEntry> dirs;
    std::vector<GuiDirEntry> files;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().u8string();
        if (name.empty() || name[0] == '.')
            continue;
        bool isDir = false;
        if (!entryIsDirectory(*it, isDir))
            continue;
        if (isDir)
            dirs.push_back({std::move(name), true});
        else if (filters.empty() || GuiExtensionMatches(name, filters))
            files.push_back({std::move(name), false});
    }
    // Byte order puts capitals before small letters, so "Zoo" comes ahead of "apple".
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);

    // "/" equals its own root path and gets no parent entry; "/home" has the root "/" and gets
    // one, and so does a relative path, whose root is empty.
    if (path.root_path() != path)
        out.push_back({"..", true});
    out.insert(out.end(), dirs.begin(), dirs.end());
    out.insert(out.end(), files.begin(), files.end());
    return true;
}

std::string GuiJoinPath(const std::string& dir, const std::string& name)
{
    return (fs::u8path(dir) / fs::u8path(name)).u8string();
}

bool GuiCanonicalPath(const std::string& path, std::string& out)
{
    std::error_code ec;
    fs::path canonical = fs::canonical(fs::u8path(path), ec);
    if (ec)
        return false;
    out = canonical.u8string();
    return true;
}

std::string GuiResolveTypedName(const std::string& dir, const std::string& typed)
{
    const fs::path p = fs::u8path(typed);
    // On Linux "/tmp/a" has no root name and goes through the join, where the absolute name
    // replaces dir, so the result is the same. On Windows a name with a leading separator but no
    // drive takes the drive of dir.
    return (p.has_root_name() && p.has_root_directory()) ? typed : GuiJoinPath(dir, typed);
}

GuiPathKind GuiQueryPath(const std::string& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(fs::u8path(path), ec);
    if (ec || !fs::exists(st))
        return GuiPathKind::Missing;
    // Whatever exists and is not a directory counts as File, devices and pipes included.
    return fs::is_directory(st) ? GuiPathKind::Directory : GuiPathKind::File;
}

std::string GuiParentPath(const std::string& path)
{
    const fs::path parent = fs::u8path(path).parent_path();
    return parent.empty() ? "." : parent.u8string();
}

int GuiIndexOfHoldingFolder(const std::vector<std::string>& folders, const std::string& path)
{
    const fs::path inside = fs::u8path(path);
    int best = -1;
    size_t bestDepth = 0;
    for (size_t i = 0; i < folders.size(); ++i) {
        std::string resolved;
        // A folder that cannot be resolved is compared as given. The path argument is never
        // resolved here, so callers should pass it in canonical form.
        const fs::path folder = fs::u8path(GuiCanonicalPath(folders[i], resolved) ? resolved : folders[i]);
        // Compares whole path components, not characters, so "/home/al" does not hold
        // "/home/alice/x".
        const bool holds =
            std::mismatch(folder.begin(), folder.end(), inside.begin(), inside.end()).first == folder.end();
        const auto depth = static_cast<size_t>(std::distance(folder.begin(), folder.end()));
        // For "/home/a", the folder "/" has depth 1 and "/home" depth 2, so "/home" wins. The
        // strict comparison keeps the first of two equally deep folders.
        if (holds && (best < 0 || depth > bestDepth)) {
            best = static_cast<int>(i);
            bestDepth = depth;
        }
    }
    return best;
}
