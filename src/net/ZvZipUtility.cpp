/*
 * Writes zip archives from files or memory blocks, and unpacks them into a folder or into memory,
 * through libarchive. Writing runs from createZipFile through the add calls to closeZipFile, with
 * one open writer at a time. Reading starts with unzipOpenFile, which keeps only the path and a
 * flag; each unpacking call then opens a reader of its own and starts again at the first entry.
 * Writing and reading share one stored password and closing either side clears it, so an encrypted
 * archive must be unpacked before either close. Two free functions compute a plain file's CRC-32
 * and size.
 */
#include "net/ZvZipUtility.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <unistd.h>

namespace {

using EntryPtr = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

// Bytes per step when reading an entry; also the read size given to libarchive and the buffer size
// of the CRC pass.
constexpr size_t EXTRACT_BLOCK = 4096;

// Deflate at level 9; traditional encryption when there is a password. Zip64 extensions stay
// off so that every zip reader, old ones included, opens the file.
bool configureWriter(struct archive* writer, const std::string& password) {
    // Anything but ARCHIVE_OK counts as failure, warnings included, so no archive is started with
    // an option that did not take effect.
    if (archive_write_set_format_zip(writer) != ARCHIVE_OK ||
        archive_write_set_options(
            writer, "zip:compression=deflate,zip:compression-level=9,zip:!zip64") != ARCHIVE_OK) {
        return false;
    }
    if (password.empty()) {
        return true;
    }
    return archive_write_set_options(writer, "zip:encryption=traditional") == ARCHIVE_OK &&
           archive_write_set_passphrase(writer, password.c_str()) == ARCHIVE_OK;
}

bool readWholeFile(const char* path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads the current entry to its end, handing each block to `sink`; false on any read error (a
// wrong password included) or when the entries read so far pass `budget` bytes.
template <typename Sink>
bool readEntry(struct archive* reader, size_t& budget, Sink&& sink) {
    unsigned char block[EXTRACT_BLOCK];
    while (true) {
        la_ssize_t got = archive_read_data(reader, block, sizeof block);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        // Compared before subtracting, because the unsigned budget would wrap below zero. With
        // 5000 left, a block of 4096 leaves 904, and another full block is refused before the sink
        // sees it.
        if (static_cast<size_t>(got) > budget) {
            lark::log("zip entries expand beyond the size allowed; refused");
            return false;
        }
        budget -= static_cast<size_t>(got);
        if (!sink(block, static_cast<size_t>(got))) {
            return false;
        }
    }
}

// Accepts null, for callers whose openReader failed.
void freeReader(struct archive* reader) {
    if (reader) {
        archive_read_free(reader);
    }
}

}  // namespace

ZvZipUtility* ZvZipUtility::create() {
    auto* utility = new ZvZipUtility();
    utility->autorelease();
    return utility;
}

// Finishes an archive that is still open, but the result is lost here; call closeZipFile to learn
// whether it was completed.
ZvZipUtility::~ZvZipUtility() {
    closeZipFile();
    unzipCloseFile();
}

bool ZvZipUtility::createZipFile(const char* path, const char* password) {
    auto open = [](struct archive* writer, const void* file) {
        return archive_write_open_filename(writer, static_cast<const char*>(file));
    };
    // The unary plus turns the lambda into a plain function pointer; a null opener makes
    // startWriter refuse the target.
    return startWriter(password, path ? +open : nullptr, path);
}

bool ZvZipUtility::createZipFile(int fd, const char* password) {
    auto open = [](struct archive* writer, const void* file) {
        return archive_write_open_fd(writer, *static_cast<const int*>(file));
    };
    // The opener reads the descriptor during this call only, so the address of the parameter is
    // enough.
    return startWriter(password, fd >= 0 ? +open : nullptr, &fd);
}

bool ZvZipUtility::startWriter(const char* password, int (*open)(struct archive*, const void*),
                               const void* file) {
    // Null keeps the stored password, while an empty string clears it and gives an unencrypted
    // archive.
    if (password) {
        password_ = password;
    }
    if (writer_ || !open) {
        return false;
    }
    writer_ = archive_write_new();
    // Format and options have to be set before the archive is opened. On failure the writer is
    // freed and reset, so a later createZipFile can try again.
    if (!configureWriter(writer_, password_) || open(writer_, file) != ARCHIVE_OK) {
        archive_write_free(writer_);
        writer_ = nullptr;
        return false;
    }
    return true;
}

bool ZvZipUtility::addFileToZipWithMemory(const void* data, unsigned long length,
                                          const char* entryName) {
    // Null data is accepted only with a length of 0, which stores an empty entry.
    if (!writer_ || !entryName || (!data && length > 0)) {
        return false;
    }
    EntryPtr entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), entryName);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The header declares the size ahead of the data, so a write that takes fewer bytes fails the
    // call.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(length));
    // The entry carries the time of adding, not the source file's own time.
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    if (archive_write_header(writer_, entry.get()) != ARCHIVE_OK) {
        return false;
    }
    if (length > 0 &&
        archive_write_data(writer_, data, length) != static_cast<la_ssize_t>(length)) {
        return false;
    }
    return archive_write_finish_entry(writer_) == ARCHIVE_OK;
}

// Loads the whole file into memory before adding it, so the cost grows with the file. An empty
// file is stored as an empty entry.
bool ZvZipUtility::addFileToZip(const char* filePath, const char* entryName) {
    std::vector<char> bytes;
    if (!filePath || !readWholeFile(filePath, bytes)) {
        lark::log("error in oping %s for reading\n", filePath ? filePath : "");
        return false;
    }
    unsigned char buffer[EXTRACT_BLOCK];
    unsigned long crc = 0;
    if (getFileCrc(filePath, buffer, sizeof buffer, &crc) != 0) {
        lark::log("error in reading %s\n", filePath);
        return false;
    }
    return addFileToZipWithMemory(bytes.data(), bytes.size(), entryName);
}

bool ZvZipUtility::closeZipFile() {
    password_.clear();
    if (!writer_) {
        return false;
    }
    // Closing writes the central directory, the zip's list of its entries, so a failure here means
    // the archive is incomplete. The status is taken before the writer is freed.
    bool closed = archive_write_close(writer_) == ARCHIVE_OK;
    archive_write_free(writer_);
    writer_ = nullptr;
    return closed;
}

// A libarchive reader moves forward only, so each pass needs a new one. The caller frees it; null
// means the file could not be opened.
struct archive* ZvZipUtility::openReader() const {
    struct archive* reader = archive_read_new();
    archive_read_support_format_zip_seekable(reader);
    if (!password_.empty()) {
        archive_read_add_passphrase(reader, password_.c_str());
    }
    if (archive_read_open_filename(reader, readPath_.c_str(), EXTRACT_BLOCK) != ARCHIVE_OK) {
        archive_read_free(reader);
        return nullptr;
    }
    return reader;
}

bool ZvZipUtility::unzipOpenFile(const char* path, const char* password) {
    if (password) {
        password_ = password;
    }
    if (!path) {
        return false;
    }
    readPath_ = path;
    // One pass over the headers counts the entries; it also tells a zip from anything else.
    struct archive* reader = openReader();
    if (!reader) {
        return false;
    }
    long entries = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    // Counts at most one past the limit: with a limit of 3, a fourth header makes the count 4 and
    // ends the loop, which is enough to tell too many from exactly full.
    while (entries <= MAX_ENTRIES &&
           (status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        ++entries;
    }
    freeReader(reader);
    if (entries > MAX_ENTRIES) {
        lark::log("zip file holds more than %ld entries; refused", MAX_ENTRIES);
        return false;
    }
    // Only a clean end of the archive counts. A wrong password is not noticed here, because zip
    // encryption covers the entry data and not these headers; it shows when an entry is read.
    if (status != ARCHIVE_EOF) {
        return false;
    }
    lark::logDetail("%ld entries in the zip file", entries);
    readerOpen_ = true;
    return true;
}

// Hands back the content of the last entry, though the earlier ones are read too and use up the
// same budget: entries of 10, 20 and 5 bytes cost 35 and return 5. The caller frees *data with
// std::free. When reading fails, *data and *length stay untouched. An archive without entries
// fails as well.
bool ZvZipUtility::unzipFileToMemory(unsigned char** data, unsigned long* length) {
    if (!readerOpen_ || !data || !length) {
        return false;
    }
    struct archive* reader = openReader();
    archive_entry* entry = nullptr;
    if (!reader || archive_read_next_header(reader, &entry) != ARCHIVE_OK) {
        lark::log("error uncompress zip file");
        freeReader(reader);
        return false;
    }
    std::vector<unsigned char> bytes;
    size_t budget = MAX_MEMORY_BYTES;
    auto keep = [&bytes](const unsigned char* block, size_t size) {
        bytes.insert(bytes.end(), block, block + size);
        return true;
    };
    bool ok = true;
    do {
        bytes.clear();
        if (!readEntry(reader, budget, keep)) {
            // A read error (a wrong password, a damaged entry) fails the call: the bytes that
            // came back are not the ones that were stored.
            lark::log("Failed to reading zip file");
            ok = false;
            break;
        }
    } while (archive_read_next_header(reader, &entry) == ARCHIVE_OK);
    freeReader(reader);
    if (!ok) {
        lark::log("error unzip fail file");
        return false;
    }
    // One spare byte keeps an empty entry a valid allocation; the length stays exact.
    *data = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!*data) {
        return false;
    }
    if (!bytes.empty()) {  // an empty entry has no bytes to copy (and may have no buffer)
        std::memcpy(*data, bytes.data(), bytes.size());
    }
    *length = bytes.size();
    return true;
}

bool ZvZipUtility::isSafeEntryName(const std::string& name) {
    // Backslash and colon are refused because Windows reads them as a separator and a drive mark.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos) {
        return false;
    }
    // Whole parts are compared, so img/a..b.png passes while img/../x.png is refused, even though
    // it would stay inside the folder.
    for (const auto& part : std::filesystem::path(name).parent_path()) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool ZvZipUtility::passesThroughLink(const std::string& folder, const std::string& name) {
    std::filesystem::path at(folder);
    // Looks at the folders on the way, not at a file's own name, which extractEntry replaces: for
    // a/b/c.png these are a and a/b. A folder entry a/b/ ends in a slash, so b itself is looked at
    // too.
    for (const auto& part : std::filesystem::path(name).parent_path()) {
        at /= part;
        std::error_code error;
        // symlink_status reports on the link itself instead of following it. A part that does not
        // exist yet is no link, and the error code keeps the call from throwing.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) {
            return true;
        }
    }
    return false;
}

namespace {

// Writes the current entry to a file made new at `target`: a link left with its name is
// replaced, never written through. A file cut short is removed, so no half entry stays behind.
bool extractEntry(struct archive* reader, const std::filesystem::path& target, size_t& budget) {
    const int fd = lark::FileUtils::createFresh(target.string());
    std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!out) {
        // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed by
        // hand.
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    bool ok = readEntry(reader, budget, [out](const unsigned char* block, size_t size) {
        return std::fwrite(block, 1, size, out) == size;
    });
    // fclose stands first so that it runs even after a failed read. Its own result counts, because
    // buffered bytes may fail to reach the disk only at this point.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return ok;
}

}  // namespace

// Only the part before the last slash is used: out/pics/x and out/pics/ both extract into
// out/pics. Work stops at the first entry that fails, and files finished before it stay on disk,
// so after a false result the folder may be partly filled. An archive without entries also returns
// false.
bool ZvZipUtility::unzipFile(const char* destinationPath, bool /*overwrite*/) {
    std::string destination = destinationPath ? destinationPath : "";
    size_t slash = destination.rfind('/');
    // Without a '/' there is no folder to extract into, and guessing one could write anywhere.
    if (!readerOpen_ || slash == std::string::npos) {
        lark::log("error uncompress zip file: %s", destination.c_str());
        return false;
    }
    std::string folder = destination.substr(0, slash);
    struct archive* reader = openReader();
    archive_entry* entry = nullptr;
    int status = reader ? archive_read_next_header(reader, &entry) : ARCHIVE_FATAL;
    if (status != ARCHIVE_OK) {
        lark::log("error uncompress zip file: %s", destination.c_str());
        freeReader(reader);
        return false;
    }
    bool ok = true;
    // One budget serves the whole archive, so many small entries cannot add up past it.
    size_t budget = MAX_EXTRACT_BYTES;
    for (; status == ARCHIVE_OK && ok; status = archive_read_next_header(reader, &entry)) {
        std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        // A trailing slash marks a folder in a zip, and the entry's type must agree below: img/
        // has to be a directory, img/a.png a regular file.
        const bool isFolder = !name.empty() && name.back() == '/';
        // Only files and folders come out: a link or device entry could point the next entry,
        // or whoever opens the file, anywhere. A link already inside the folder (planted, or
        // left by anything) is no way out either.
        const auto type = archive_entry_filetype(entry);
        if (!isSafeEntryName(name) || type != (isFolder ? AE_IFDIR : AE_IFREG) ||
            passesThroughLink(folder, name)) {
            lark::log("error unzip fail file: %s", destination.c_str());
            ok = false;
            break;
        }
        std::filesystem::path target = std::filesystem::path(folder) / name;
        std::error_code error;
        // Folders are made for files as well, because a zip need not list a folder before the
        // files in it, or at all.
        std::filesystem::create_directories(isFolder ? target : target.parent_path(), error);
        if (isFolder) {
            continue;
        }
        lark::logDetail("fullpath : %s", target.c_str());
        // Streamed block by block, so a large entry never sits in memory whole.
        ok = extractEntry(reader, target, budget);
        if (!ok) {
            lark::log("error unzip fail file: %s", destination.c_str());
        }
    }
    // The loop also ends when a header cannot be read; only ARCHIVE_EOF means the entries ran out.
    // Testing ok avoids a second message for an entry already reported.
    if (status != ARCHIVE_EOF && ok) {
        lark::log("Error occurs while getting file info");
        ok = false;
    }
    freeReader(reader);
    return ok;
}

// No file handle stays open between calls, so closing only forgets state; unpacking is refused
// until unzipOpenFile succeeds again.
bool ZvZipUtility::unzipCloseFile() {
    password_.clear();
    readPath_.clear();
    readerOpen_ = false;
    return true;
}

// Returns 0, or -1 with *crc untouched. The CRC is carried from chunk to chunk, so the buffer size
// does not change the result: 10000 bytes through a 4096-byte buffer take steps of 4096, 4096 and
// 1808.
int getFileCrc(const char* path, void* buffer, unsigned long bufferSize, unsigned long* crc) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file || !buffer || bufferSize == 0 || !crc) {
        if (file) {
            std::fclose(file);
        }
        return -1;
    }
    unsigned long value = crc32(0L, Z_NULL, 0);
    size_t got = 0;
    while ((got = std::fread(buffer, 1, bufferSize, file)) > 0) {
        value = crc32(value, static_cast<const Bytef*>(buffer), static_cast<uInt>(got));
    }
    // fread returns 0 both at the end and on an error, so the stream is asked which it was, before
    // fclose makes it invalid.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return -1;
    }
    *crc = value;
    lark::logDetail("file %s crc %lx", path, value);
    return 0;
}

// Measures by seeking to the end, then puts the position back: a 100-byte file read up to offset
// 40 gives 100 and reads on from 40. Returns -1 for null or for a stream that cannot seek, such as
// a pipe.
long fsize(FILE* file) {
    if (!file) {
        return -1;
    }
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    long size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return size;
}
