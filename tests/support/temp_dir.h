// TempDir: a fresh directory under the system's temporary folder, removed with
// everything in it by the destructor (owner rights are given back first, so a
// test may take them away); readWholeFile reads a file as bytes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << content;
    }

    // A file (with the directories above it) or a directory below the root;
    // both return the full path.
    std::string makeFile(const std::string& rel, const std::string& content = "x") const
    {
        std::filesystem::create_directories(std::filesystem::path(file(rel)).parent_path());
        write(rel, content);
        return file(rel);
    }
    std::string makeDir(const std::string& rel) const
    {
        std::filesystem::create_directories(file(rel));
        return file(rel);
    }

private:
    std::string mPath;
};

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace testsupport
