// Writes and reads standard zip archives (deflate level 9, optionally under the traditional
// PKWARE password), one archive for writing and one for reading at a time.
#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Ref.h"

struct archive;

class ZvZipUtility : public lark::Ref {
  public:
    /// Limits on what an archive may hold; one beyond them is refused as damaged. A save is a
    /// few kilobytes, so the memory cap stops a small bomb from taking gigabytes.
    static constexpr long MAX_ENTRIES = 256;
    static constexpr size_t MAX_MEMORY_BYTES = 8u << 20;     // all entries read into memory
    static constexpr size_t MAX_EXTRACT_BYTES = 256u << 20;  // all entries written to files

    static ZvZipUtility* create();
    ~ZvZipUtility() override;

    /// Creates (or replaces) the archive at `path`; a non-null password encrypts its entries.
    bool createZipFile(const char* path, const char* password);
    /// Writes the archive to an open file, which the caller closes after closeZipFile.
    bool createZipFile(int fd, const char* password);
    /// Adds one entry holding these bytes, dated with the current local time.
    bool addFileToZipWithMemory(const void* data, unsigned long length, const char* entryName);
    /// Adds one entry holding the contents of a file.
    bool addFileToZip(const char* filePath, const char* entryName);
    /// Finishes the archive being written and forgets the password.
    bool closeZipFile();

    /// Opens the archive at `path` for reading; a non-null password decrypts its entries.
    bool unzipOpenFile(const char* path, const char* password);
    /// Reads the archive's entry into a new buffer (malloc'ed; the caller frees it). With several
    /// entries the last one is returned.
    bool unzipFileToMemory(unsigned char** data, unsigned long* length);
    /// Extracts every entry into the folder of `destinationPath` (the text up to its last '/').
    /// Entries whose names could leave that folder are refused.
    bool unzipFile(const char* destinationPath, bool overwrite);
    /// Closes the archive being read and forgets the password.
    bool unzipCloseFile();

    /// True when an entry name stays inside the folder it is extracted to: relative, without
    /// ".." components and without backslashes.
    static bool isSafeEntryName(const std::string& name);
    /// True when a folder already on disk on the way from `folder` to folder/name is a
    /// symbolic link, through which a write would leave `folder`. (A link at the name itself
    /// is for the writer to replace.)
    static bool passesThroughLink(const std::string& folder, const std::string& name);

  private:
    ZvZipUtility() = default;
    struct archive* openReader() const;
    /// Starts the writer; `open` hands it its file.
    bool startWriter(const char* password, int (*open)(struct archive*, const void*),
                     const void* file);

    std::string password_;
    struct archive* writer_ = nullptr;
    std::string readPath_;
    bool readerOpen_ = false;
};

/// CRC-32 of a file read in chunks of `bufferSize`: 0 on success, -1 when it cannot be read.
int getFileCrc(const char* path, void* buffer, unsigned long bufferSize, unsigned long* crc);
/// The byte size of an open file, or -1.
long fsize(FILE* file);
