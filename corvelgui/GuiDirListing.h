// The file chooser's view of a directory, without any control: which entries
// show, in which order, and how names and directories are joined. Paths are
// UTF-8 strings (on Linux the bytes of the file system, passed through).
#pragma once

#include <string>
#include <vector>

struct GuiDirEntry
{
    std::string name;
    bool isDir = false;
};

// Lists `dir`: ".." first unless `dir` is its own root, then the directories,
// then the files whose extension passes `filters` (all when empty), each group
// in byte order. Names starting with "." never show. False, with `out` empty,
// when the directory cannot be opened; an error while reading ends the list.
bool GuiListDirectory(const std::string& dir, const std::vector<std::string>& filters,
                      std::vector<GuiDirEntry>& out);

// The part of `name` from its last dot equals one of `filters`, ASCII case ignored.
bool GuiExtensionMatches(const std::string& name, const std::vector<std::string>& filters);

// `name` joined to `dir` by the path library's "/" (an absolute name wins).
std::string GuiJoinPath(const std::string& dir, const std::string& name);

// The canonical form of `path`; false when it cannot be resolved.
bool GuiCanonicalPath(const std::string& path, std::string& out);

// The path a typed file name stands for: the name itself when it is a full
// path (root name and root directory), else the name joined to `dir`.
std::string GuiResolveTypedName(const std::string& dir, const std::string& typed);

enum class GuiPathKind
{
    Missing,
    Directory,
    File
};

// What lies at `path`, links followed; any error counts as Missing.
GuiPathKind GuiQueryPath(const std::string& path);

// The directory part of `path` ("." for a bare name).
std::string GuiParentPath(const std::string& path);

// Which of `folders` holds `path`: the index of the deepest one that is `path`
// itself or one of its parents (each compared in canonical form where it
// resolves), -1 when none does.
int GuiIndexOfHoldingFolder(const std::vector<std::string>& folders, const std::string& path);
