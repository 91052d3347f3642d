// Asset lookup through ordered search paths over an assets root, plus the few file operations
// the game needs in its writable directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace lark {

class FileUtils {
  public:
    static FileUtils* getInstance();

    /// Opens `path` as a new, empty file to write (a descriptor the caller closes), or -1.
    /// Whatever had the name goes first; a link planted there is removed, never followed.
    static int createFresh(const std::string& path);

    /// The folder every relative search path hangs from; it is also searched last by itself.
    void setAssetsRoot(const std::string& root);
    const std::string& getAssetsRoot() const { return assetsRoot_; }
    /// Replaces the search paths (relative to the assets root, or absolute), tried in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of an asset, or "" when no search path holds it. An absolute path that
    /// exists is returned unchanged.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    /// Size in bytes, or -1 when missing.
    long getFileSize(const std::string& filename) const;

    /// Whole file contents ("" / empty when missing). Relative names go through the search.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    /// A ".plist" whose root is a dictionary (or an array); empty when missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    /// The writable directory; always ends with '/'.
    const std::string& getWritablePath() const { return writablePath_; }
    /// Sets (and creates when missing) the writable directory.
    void setWritablePath(const std::string& path);

    bool writeStringToFile(const std::string& content, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    /// Renames `oldName` to `newName`, both in the folder `path`.
    bool renameFile(const std::string& path, const std::string& oldName,
                    const std::string& newName) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    bool removeFile(const std::string& fullPath) const;
    /// Creates the folder and any missing parents.
    bool createDirectory(const std::string& path) const;

  private:
    FileUtils();
    std::string resolveForReading(const std::string& filename) const;

    std::string assetsRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace lark
