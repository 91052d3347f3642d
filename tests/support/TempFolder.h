// A fresh folder under the system's temporary directory, removed with everything in it when the
// test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Creates a uniquely named folder in the constructor and joins each given name straight onto its
// path, which is why the path keeps a trailing slash and names should not start with one.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "meadow-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer such as this
        // string's own.
        path_ = mkdtemp(pattern.data());
        path_ += '/';
    }
    ~TempFolder() {
        // Taking an error code keeps remove_all from throwing file system errors out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder, ending with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string; has() tells the two apart.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string path_;
};
