// ScopedTempDir: a fresh directory under the test temporary folder, removed
// with everything in it when the scope ends (read rights are given back first,
// so a test may take them away).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace guitest {

class ScopedTempDir
{
public:
    ScopedTempDir()
    {
        std::string pattern = ::testing::TempDir() + "rovanta-XXXXXX";
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~ScopedTempDir()
    {
        if (mPath.empty())
            return;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(mPath, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    bool ok() const { return !mPath.empty(); }
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& rel) const { return mPath + "/" + rel; }

    // Creates a file (and the directories above it) holding `content`.
    std::string makeFile(const std::string& rel, const std::string& content = "x") const
    {
        const std::string full = *this / rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
    std::string makeDir(const std::string& rel) const
    {
        const std::string full = *this / rel;
        std::filesystem::create_directories(full);
        return full;
    }

private:
    std::string mPath;
};

} // namespace guitest
