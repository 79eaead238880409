// A fresh temporary directory that a test works in, removed with everything in it after.
#include "tests/support/scratch_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "kwe-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place and needs a terminated, writable buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr)
        m_path = name.data();
    // Must be read before the change of directory, since the destructor returns there.
    m_old = fs::current_path().string();
    fs::current_path(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code error;
    // Leaves the directory before it is removed, so the process does not stay in a directory that
    // is gone.
    fs::current_path(m_old, error);
    // Read-only entries must not stop the removal.
    for (const auto& entry : fs::recursive_directory_iterator(m_path, error))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

void write_file(const std::string& name, const std::string& bytes) {
    // Replaces existing contents; binary mode keeps the line ends exactly as given.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_present(const std::string& name) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // present.
    return fs::exists(fs::symlink_status(name, error));
}

std::string directory_listing(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes the result comparable, so files b and a
    // give "a b".
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        if (!listing.empty())
            listing += ' ';
        listing += name;
    }
    return listing;
}
