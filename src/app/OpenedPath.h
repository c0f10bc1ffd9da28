// What the viewer says about a path it was asked to open that it cannot read
// as a file.
#pragma once

#include <string>

// "This is a folder, not a file: " and the path when the path names a folder
// (or a link to one), else empty.
std::string folderRefusal(const std::string& path);
