#include "save/ZvDurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

bool syncDescriptorOf(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

bool ZvDurableFile::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ZvDurableFile::isTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool ZvDurableFile::flushToDisk(const std::string& path) {
    return syncDescriptorOf(path, O_RDONLY);
}

bool ZvDurableFile::replace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // The folder entry changed; without this a crash could bring the old name back.
    syncDescriptorOf(folderOf(to), O_RDONLY | O_DIRECTORY);
    return true;
}

bool ZvDurableFile::copy(const std::string& from, const std::string& to) {
    std::string temporary = to + ".tmp";
    std::error_code error;
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error || !flushToDisk(temporary) || !replace(temporary, to)) {
        remove(temporary);
        return false;
    }
    return true;
}

bool ZvDurableFile::remove(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}
