// ScopedTempDir: a fresh directory under the system's temporary directory,
// removed with everything in it when the object goes out of scope.
#pragma once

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
        std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~ScopedTempDir()
    {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    // Empty when the directory could not be made.
    const std::filesystem::path& path() const { return mPath; }

    // Writes bytes to a file under the directory (making its parents) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path mPath;
};

} // namespace guitest
