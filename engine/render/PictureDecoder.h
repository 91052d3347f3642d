// Reads picture files: the size alone from a PNG's header, or the whole picture as
// premultiplied RGBA, on the calling thread or on a small pool of worker threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lark {

class PictureDecoder {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  ///< premultiplied; empty when only the size was read
    };

    /// The size of a PNG from its header, without decoding it; false for other files.
    static bool readPngSize(const std::string& path, int& width, int& height);
    /// Decodes a picture file (PNG through libpng, other kinds through SDL_image); false when
    /// it is missing or unreadable. Safe on any thread.
    static bool decode(const std::string& path, Picture& picture);
    /// Premultiplies straight-alpha RGBA in place (sprites blend with one, 1 - source alpha).
    static void premultiply(std::vector<uint8_t>& rgba);

    /// The shared pool.
    static PictureDecoder& getInstance();
    /// Decodes on a worker; the future holds the pixels (empty when the file is unreadable).
    std::future<std::vector<uint8_t>> decodeInBackground(const std::string& path);

    ~PictureDecoder();

  private:
    PictureDecoder() = default;
    void startWorkers();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::vector<uint8_t>()>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace lark
