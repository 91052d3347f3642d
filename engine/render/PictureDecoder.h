// Reads picture files: the size alone from a PNG's header, or the whole picture as
// premultiplied RGBA, on the calling thread or on a small pool of worker threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PixelConverter.h"

struct png_struct_def;
struct png_info_def;

namespace lark {

class PictureDecoder {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  ///< premultiplied; empty when only the size was read
    };

    /// The longest side a picture may have: four times the largest sheet's, and as much as
    /// many devices take as one texture. A few kilobytes of PNG can claim gigabytes of pixels,
    /// so a larger picture is refused before any pixel of it is decoded.
    static constexpr int MAX_SIDE = 8192;

    /// The size of a PNG from its header, without decoding it; false for other files and for
    /// a picture with a side past MAX_SIDE.
    static bool readPngSize(const std::string& path, int& width, int& height);
    /// Decodes a picture file (PNG through libpng, other kinds through SDL_image); false when
    /// it is missing, unreadable or has a side past MAX_SIDE (logged). Safe on any thread.
    static bool decode(const std::string& path, Picture& picture);
    /// Premultiplies straight-alpha RGBA in place (sprites blend with one, 1 - source alpha).
    static void premultiply(std::vector<uint8_t>& rgba);

    /// Reads a PNG a band of rows at a time, top first, as premultiplied RGBA (the same pixels
    /// `decode` gives), so that a large picture need never be in memory whole. One thread at a
    /// time reads it.
    class BandReader {
      public:
        /// Null for a file that is not a plain PNG (missing, unreadable, or interlaced, whose
        /// rows only come out at the end).
        static std::shared_ptr<BandReader> open(const std::string& path);
        ~BandReader();
        BandReader(const BandReader&) = delete;
        BandReader& operator=(const BandReader&) = delete;

        int width() const { return width_; }
        int height() const { return height_; }
        int rowsRead() const { return rowsRead_; }
        /// The next `rows` rows (fewer at the bottom); empty when the file turns out broken.
        std::vector<uint8_t> readRows(int rows);

      private:
        BandReader() = default;
        bool start(const std::string& path);
        bool readInto(uint8_t* rgba, int rows);

        std::FILE* file_ = nullptr;
        png_struct_def* png_ = nullptr;
        png_info_def* info_ = nullptr;
        int width_ = 0;
        int height_ = 0;
        int rowsRead_ = 0;
    };

    /// Pixels decoded on a worker. Until they are taken (or dropped) they count as decoded
    /// ahead: the workers start no further picture while that would hold more than the pool's
    /// limit, so a stage asking for all its sheets at once does not keep them all in memory
    /// twice, decoded here and again on the device, while they go to the device a band a frame.
    class Decoded {
      public:
        Decoded() = default;
        Decoded(PictureDecoder* pool, size_t counted, std::vector<uint8_t> rgba);
        Decoded(Decoded&& other) noexcept;
        Decoded& operator=(Decoded&& other) noexcept;
        Decoded(const Decoded&) = delete;
        Decoded& operator=(const Decoded&) = delete;
        ~Decoded();
        /// The pixels (empty when the file is unreadable); from here they no longer count.
        std::vector<uint8_t> take();

      private:
        void release();

        PictureDecoder* pool_ = nullptr;
        size_t counted_ = 0;
        std::vector<uint8_t> rgba_;
    };

    /// A background decode asked for.
    struct Pending {
        std::future<Decoded> result;
        uint64_t id = 0;
        bool valid() const { return result.valid(); }
    };

    /// The shared pool.
    static PictureDecoder& getInstance();
    /// A pool of its own that keeps at most about `maxBytesAhead` bytes decoded and untaken
    /// (a picture larger than that still goes when nothing else is held).
    explicit PictureDecoder(size_t maxBytesAhead);
    /// Decodes on a worker; `bytes` is what the pixels will take (from the header).
    Pending decodeInBackground(const std::string& path, size_t bytes);
    /// Reads the next `rows` rows of `reader` on a worker (one band of a reader at a time), as
    /// the device holds them in `format` (converted on the worker, not by the thread that hands
    /// them to the device).
    Pending decodeBandInBackground(std::shared_ptr<BandReader> reader, int rows,
                                   DeviceFormat format = DeviceFormat::Rgba8888);
    /// The pixels of a background decode, waiting for it if needed; one no worker has started
    /// yet (it may wait for room behind others) is decoded on the calling thread.
    std::vector<uint8_t> wait(Pending& pending);
    /// Bytes decoded or being decoded and not yet taken.
    size_t bytesAhead();

    ~PictureDecoder();

  private:
    struct Task {
        std::packaged_task<Decoded()> decode;
        size_t bytes = 0;
        uint64_t id = 0;
    };

    Pending enqueue(std::packaged_task<Decoded()> decode, size_t bytes);
    void startWorkers();
    void work();
    bool mayStart(const Task& task) const;
    void release(size_t bytes);

    const size_t maxBytesAhead_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<std::thread> workers_;
    size_t bytesAhead_ = 0;
    uint64_t lastId_ = 0;
    bool stopping_ = false;
};

}  // namespace lark
