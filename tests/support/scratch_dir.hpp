// A fresh temporary directory that a test works in, removed with everything in it after.
#pragma once

#include <string>

class ScratchDir {
public:
    // Creates the directory and makes it the current directory.
    ScratchDir();
    ~ScratchDir(); // back to the old current directory; the directory is removed
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_old;
};

void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name); // empty when it cannot be read
bool file_present(const std::string& name);
// Names in a directory, sorted, without "." and "..".
std::string directory_listing(const std::string& directory = ".");
