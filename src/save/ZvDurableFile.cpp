/*
 * Builds crash-resistant file replacement from POSIX calls. copy fills a fresh temporary file,
 * syncs it, closes it and only then lets replace rename it over the target; replace then syncs the
 * folder. That order matters: renaming before the sync could leave the target name on incomplete
 * data after a crash. Failures come back as false or -1.
 */
#include "save/ZvDurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/platform/FileUtils.h"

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

// write may take fewer bytes than asked, so the loop advances by what was accepted; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool copyBytes(int from, int to) {
    char block[16384];
    for (;;) {
        ssize_t read = ::read(from, block, sizeof block);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            // Zero is the end of the file and means success; a negative result is a read error.
            return read == 0;
        }
        if (!writeAll(to, block, size_t(read))) {
            return false;
        }
    }
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, and an empty string could not be opened as a folder.
    return folder.empty() ? "." : folder;
}

}  // namespace

bool ZvDurableFile::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ZvDurableFile::isTaken(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, so a dangling link counts as taken although exists() denies
    // it.
    return ::lstat(path.c_str(), &info) == 0;
}

bool ZvDurableFile::flushToDisk(const std::string& path) {
    return syncDescriptorOf(path, O_RDONLY);
}

bool ZvDurableFile::replace(const std::string& from, const std::string& to) {
    // rename cannot cross file systems, so both paths must lie on the same one.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // The folder entry changed; without this a crash could bring the old name back.
    syncDescriptorOf(folderOf(to), O_RDONLY | O_DIRECTORY);
    // The rename has already taken effect, so a failed folder sync is not reported.
    return true;
}

bool ZvDurableFile::copy(const std::string& from, const std::string& to) {
    std::string temporary = to + ".tmp";
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    // An unreadable source stops here, before the temporary name is touched.
    const int target = source < 0 ? -1 : createFresh(temporary);
    bool copied = target >= 0 && copyBytes(source, target) && ::fsync(target) == 0;
    if (target >= 0) {
        // close stands first so that it runs even after a failed copy; its own error also fails
        // the copy.
        copied = ::close(target) == 0 && copied;
    }
    if (source >= 0) {
        ::close(source);
    }
    if (!copied || !replace(temporary, to)) {
        if (target >= 0) {
            remove(temporary);
        }
        return false;
    }
    return true;
}

int ZvDurableFile::createFresh(const std::string& path) {
    return lark::FileUtils::createFresh(path);
}

// Nothing is synced here: a caller that needs the bytes on disk must call flushToDisk before
// replace.
bool ZvDurableFile::writeFresh(const std::string& path, const std::string& bytes) {
    const int fd = createFresh(path);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size());
    // A late write error may surface only at close, so that counts as failure too and the partial
    // file is removed.
    if (::close(fd) != 0 || !written) {
        remove(path);
        return false;
    }
    return true;
}

bool ZvDurableFile::remove(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}
