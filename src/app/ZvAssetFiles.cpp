/*
 * Walks an asset folder and lists the entries with one extension as sorted relative paths.
 */
#include "app/ZvAssetFiles.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> ZvAssetFiles::withExtension(const std::string& assetsRoot,
                                                     const std::string& extension) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code failed;
    // Nothing throws here: a missing root gives an empty list, and an error on the way ends the
    // walk with what was found so far.
    for (fs::recursive_directory_iterator it(assetsRoot, failed), end; !failed && it != end;
         it.increment(failed)) {
        if (it->path().extension() == extension) {
            files.push_back(it->path().lexically_relative(assetsRoot).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}
