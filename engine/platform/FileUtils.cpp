/*
 * Turns asset names into full paths and reads, writes, renames and removes files. Existence
 * checks, sizes and reads all go through fullPathForFilename, so they agree on which file a name
 * means; the plist readers build on the same byte reader. Writing, renaming and removing take
 * paths as given, with no search. Lookups use the assets root and search paths as they stand at
 * the time of the call, so either may be set first.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/PlistReader.h"

namespace fs = std::filesystem;

namespace lark {

int FileUtils::createFresh(const std::string& path) {
    // A file left by a crash, or a link someone put in its place: writing through the link
    // would overwrite whatever it leads to, anywhere the player may write.
    ::unlink(path.c_str());
    // The unlink result can be ignored: if the name is still taken, or taken again in between,
    // O_EXCL makes the open fail with -1.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

namespace {
// An empty path stays empty; adding a slash would turn it into the filesystem root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// A folder given relative to the working folder is pinned to it when it is set: the paths
// found under it are then absolute, as the readers of sheets and scenes expect, and a later
// change of the working folder moves nothing.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    fs::path absolute = path.empty() ? fs::path() : fs::absolute(path, error);
    // With the working folder "/home/game", "../data/./img" becomes "/home/data/img/". The dots
    // are resolved as text only. An empty path, or one that cannot be made absolute, is kept as
    // given.
    return withTrailingSlash(error || absolute.empty() ? path
                                                       : absolute.lexically_normal().string());
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never deleted, so destructors of other statics can still use it at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : writablePath_(withTrailingSlash(fs::temp_directory_path().string())) {}

void FileUtils::setAssetsRoot(const std::string& root) {
    assetsRoot_ = absoluteFolder(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    // An absolute name skips the search paths.
    if (filename.front() == '/') {
        return isRegularFile(filename) ? filename : "";
    }
    for (const std::string& searchPath : searchPaths_) {
        std::string folder = withTrailingSlash(searchPath);
        // With root "/game/assets/" and name "ui/a.png", search path "hd" gives
        // "/game/assets/hd/ui/a.png", while "/mods" gives "/mods/ui/a.png". The first hit wins, so
        // earlier folders override later ones.
        std::string candidate = (folder.front() == '/' ? folder : assetsRoot_ + folder) + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    // While no root is set, this looks relative to the working folder.
    std::string atRoot = assetsRoot_ + filename;
    return isRegularFile(atRoot) ? atRoot : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code error;
    return fs::is_directory(path, error);
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return -1;
    }
    std::error_code error;
    auto size = fs::file_size(path, error);
    // The file can vanish after the lookup, which also yields -1.
    return error ? -1 : long(size);
}

std::string FileUtils::resolveForReading(const std::string& filename) const {
    return fullPathForFilename(filename);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = resolveForReading(filename);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so callers cannot tell it from an empty one.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return PlistReader::parse(getStringFromFile(filename)).asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return PlistReader::parse(getStringFromFile(filename)).asValueVector();
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = absoluteFolder(path);
    createDirectory(writablePath_);
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(content.begin(), content.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    // Missing parent folders are not created here; the open then fails.
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Buffered bytes may reach the disk only now, so a full disk can show up first in this flush.
    return bool(out.flush());
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldName,
                           const std::string& newName) const {
    std::string folder = withTrailingSlash(path);
    return renameFile(folder + oldName, folder + newName);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    std::error_code error;
    // An existing file at the new path is replaced.
    fs::rename(oldFullPath, newFullPath, error);
    return !error;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code error;
    // False also when there was nothing to remove.
    return fs::remove(fullPath, error) && !error;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the folder being there.
    return !error && fs::is_directory(path, error);
}

}  // namespace lark
