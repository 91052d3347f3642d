// File steps that survive a crash at any moment: data reaches the disk before a rename makes it
// the current file, so a reader always finds either the old file or the new one, whole.
#pragma once

#include <string>

class ZvDurableFile {
  public:
    /// A regular file (or a link to one) has this name.
    static bool exists(const std::string& path);
    /// Anything has this name: a file, a folder, a link, even one that leads nowhere.
    static bool isTaken(const std::string& path);
    /// Forces the file's bytes to the disk.
    static bool flushToDisk(const std::string& path);
    /// Renames `from` over `to` in one step and makes the rename itself durable.
    static bool replace(const std::string& from, const std::string& to);
    /// Copies `from` to `to` through `to` + ".tmp", so `to` is never half-written.
    static bool copy(const std::string& from, const std::string& to);
    /// Opens `path` as a new, empty file to write (a descriptor the caller closes), or -1.
    /// Whatever had the name goes first; a link planted there is removed, never followed.
    static int createFresh(const std::string& path);
    /// Writes `bytes` to a new file at `path` made by createFresh.
    static bool writeFresh(const std::string& path, const std::string& bytes);
    static bool remove(const std::string& path);
};
