/*
 * Turns picture files into 8-bit RGBA with premultiplied alpha, whole or a band of rows at a time.
 * A background request becomes a task in a first-come queue. A worker runs it once its byte count
 * fits under the pool's limit, and a Decoded carries that count until the pixels are taken or
 * dropped, which makes room for the next task. A caller that waits for a task still queued runs it
 * itself. The queue, byte count, ids and stop flag share one mutex, which is not held while a
 * picture decodes.
 */
#include "engine/render/PictureDecoder.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace lark {

namespace {
// Enough workers to decode a stage's sheets side by side without crowding the main thread.
constexpr unsigned kMaxWorkers = 4;
// What the shared pool may hold decoded and not yet handed to the device. Large pictures come
// a band at a time, so this bounds the bands in flight and the small pictures a scene asks for
// at once: the device takes a couple of megabytes a frame, far slower than the workers decode,
// so more ahead would only sit in memory beside its copy on the device.
constexpr size_t kSharedBytesAhead = size_t(16) << 20;

// A broken file is reported by whoever asked for the picture, once; libpng says nothing.
[[noreturn]] void leaveQuietly(png_structp png, png_const_charp /*message*/) {
    // An error handler of libpng must not return, so control goes to the latest setjmp made on
    // this png struct.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// A side of exactly 8192 passes and 8193 does not. The sides are unsigned, so a negative surface
// size cast by a caller becomes huge and is refused too.
bool fitsTheLimit(png_uint_32 width, png_uint_32 height) {
    const auto side = png_uint_32(PictureDecoder::MAX_SIDE);
    return width <= side && height <= side;
}

// The result is false in every case, so a decoder can log and fail in one return statement.
bool refusedAsTooLarge(const std::string& path, unsigned long width, unsigned long height) {
    log("picture %s is %lu x %lu pixels, past the %d a side allowed; not read", path.c_str(), width,
        height, PictureDecoder::MAX_SIDE);
    return false;
}

// False with `refused` set when the file is a PNG too large to read: nothing else may try it.
bool decodePng(const std::string& path, PictureDecoder::Picture& picture, bool& refused) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    if (!fitsTheLimit(image.width, image.height)) {
        png_image_free(&image);
        refused = true;
        return refusedAsTooLarge(path, image.width, image.height);
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A stride of 0 means tightly packed rows, which is how the buffer was sized. The picture is
    // filled only after this succeeds, so a failed try leaves it untouched for SDL_image.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(rgba);
    return true;
}

bool decodeWithSdlImage(const std::string& path, PictureDecoder::Picture& picture) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return false;
    }
    if (!fitsTheLimit(png_uint_32(loaded->w), png_uint_32(loaded->h))) {
        SDL_FreeSurface(loaded);  // the other kinds have no cheap size: refused once decoded
        return refusedAsTooLarge(path, unsigned(loaded->w), unsigned(loaded->h));
    }
    // SDL names this format by its packed 32-bit value; on a little-endian machine the bytes lie
    // in memory as R, G, B, A, the order premultiply expects.
    SDL_Surface* rgbaSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgbaSurface) {
        return false;
    }
    const size_t rowBytes = size_t(rgbaSurface->w) * 4;
    picture.width = rgbaSurface->w;
    picture.height = rgbaSurface->h;
    picture.rgba.resize(rowBytes * size_t(rgbaSurface->h));
    const auto* source = static_cast<const uint8_t*>(rgbaSurface->pixels);
    for (int row = 0; row < rgbaSurface->h; ++row) {
        // Copied row by row because a surface's pitch may exceed its row bytes, while the
        // picture's rows have no padding.
        std::copy_n(source + size_t(row) * size_t(rgbaSurface->pitch), rowBytes,
                    picture.rgba.begin() + ptrdiff_t(size_t(row) * rowBytes));
    }
    SDL_FreeSurface(rgbaSurface);
    return true;
}
}  // namespace

bool PictureDecoder::readPngSize(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // The size stays in the struct after the free, which only drops libpng's read state.
    png_image_free(&image);
    if (!fitsTheLimit(image.width, image.height)) {
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return width > 0 && height > 0;
}

// SDL_image gets its turn only when libpng failed without refusing the size. Both decoders give
// straight alpha, so the one premultiply here serves either.
bool PictureDecoder::decode(const std::string& path, Picture& picture) {
    bool refused = false;
    if (!decodePng(path, picture, refused) && (refused || !decodeWithSdlImage(path, picture))) {
        return false;
    }
    premultiply(picture.rgba);
    return true;
}

// Adding 127 before dividing by 255 rounds to the nearest value: colour 201 at alpha 128 gives
// (25728 + 127) / 255 = 101, where plain division would give 100. Alpha 0 turns the colour to 0.
// Run it once per pixel, since a second pass would darken translucent ones again.
void PictureDecoder::premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = uint8_t((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

std::shared_ptr<PictureDecoder::BandReader> PictureDecoder::BandReader::open(
    const std::string& path) {
    std::shared_ptr<BandReader> reader(new BandReader());
    return reader->start(path) ? reader : nullptr;
}

// start can fail at any step, so each handle may still be null here. The png struct goes before
// the file it reads from.
PictureDecoder::BandReader::~BandReader() {
    if (png_) {
        png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    if (file_) {
        std::fclose(file_);
    }
}

// Only plain data lives here: libpng leaves by a long jump on a broken file.
bool PictureDecoder::BandReader::start(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    png_ = file_
               ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leaveQuietly, ignoreWarning)
               : nullptr;
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    // A null info_ ends the test before png_jmpbuf can touch a null png_. An error in the libpng
    // calls below comes back to this setjmp and returns false; the destructor then frees what was
    // opened.
    if (!info_ || setjmp(png_jmpbuf(png_))) {
        return false;
    }
    png_init_io(png_, file_);
    png_read_info(png_, info_);
    if (!fitsTheLimit(png_get_image_width(png_, info_), png_get_image_height(png_, info_)) ||
        png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE) {
        return false;
    }
    // Whatever the file holds, 8-bit RGBA comes out, as the whole-picture decoder gives it.
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
    // Has to follow the png_set calls: the row size checked below is that of the converted output,
    // not of the file.
    png_read_update_info(png_, info_);
    width_ = int(png_get_image_width(png_, info_));
    height_ = int(png_get_image_height(png_, info_));
    // readInto steps through its buffer by four bytes a pixel, so any other row size would put
    // rows in the wrong place or past the end.
    return width_ > 0 && height_ > 0 && png_get_rowbytes(png_, info_) == size_t(width_) * 4;
}

// With 960 of 1000 rows read, asking for 64 gives 40. Asking for none, or a negative number, also
// marks the reader as finished.
std::vector<uint8_t> PictureDecoder::BandReader::readRows(int rows) {
    rows = std::clamp(rows, 0, height_ - rowsRead_);
    std::vector<uint8_t> rgba(size_t(rows) * size_t(width_) * 4);
    if (rows == 0 || !readInto(rgba.data(), rows)) {
        rowsRead_ = height_;  // nothing more comes from a broken file
        return {};
    }
    rowsRead_ += rows;
    premultiply(rgba);
    return rgba;
}

bool PictureDecoder::BandReader::readInto(uint8_t* rgba, int rows) {
    // Set anew on each call, because the jump point made in start died when that method returned.
    if (setjmp(png_jmpbuf(png_))) {
        return false;
    }
    for (int row = 0; row < rows; ++row) {
        png_read_row(png_, rgba + size_t(row) * size_t(width_) * 4, nullptr);
    }
    return true;
}

PictureDecoder::Decoded::Decoded(PictureDecoder* pool, size_t counted, std::vector<uint8_t> rgba)
    : pool_(pool), counted_(counted), rgba_(std::move(rgba)) {}

// The source loses its pool and count, so its destructor does not subtract the same bytes a second
// time.
PictureDecoder::Decoded::Decoded(Decoded&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      counted_(std::exchange(other.counted_, 0)),
      rgba_(std::move(other.rgba_)) {}

PictureDecoder::Decoded& PictureDecoder::Decoded::operator=(Decoded&& other) noexcept {
    if (this != &other) {
        release();
        pool_ = std::exchange(other.pool_, nullptr);
        counted_ = std::exchange(other.counted_, 0);
        rgba_ = std::move(other.rgba_);
    }
    return *this;
}

PictureDecoder::Decoded::~Decoded() {
    release();
}

std::vector<uint8_t> PictureDecoder::Decoded::take() {
    release();
    return std::move(rgba_);
}

// Gives the count back at most once, as pool_ is cleared afterwards. It locks the pool's mutex, so
// the caller must not hold it.
void PictureDecoder::Decoded::release() {
    if (pool_) {
        pool_->release(counted_);
        pool_ = nullptr;
        counted_ = 0;
    }
}

PictureDecoder& PictureDecoder::getInstance() {
    // Never destroyed: a texture let go of at exit may still hold pixels counted by the pool.
    static PictureDecoder* shared = new PictureDecoder(kSharedBytesAhead);
    return *shared;
}

PictureDecoder::PictureDecoder(size_t maxBytesAhead) : maxBytesAhead_(maxBytesAhead) {}

// An unreadable file yields empty pixels, yet its bytes count until the result is taken or
// dropped.
PictureDecoder::Pending PictureDecoder::decodeInBackground(const std::string& path, size_t bytes) {
    return enqueue(std::packaged_task<Decoded()>([this, path, bytes] {
                       Picture picture;
                       const bool read = decode(path, picture);
                       return Decoded(this, bytes,
                                      read ? std::move(picture.rgba) : std::vector<uint8_t>());
                   }),
                   bytes);
}

// The task shares ownership of the reader, which therefore outlives a caller that lets go of it
// while the band is queued.
PictureDecoder::Pending PictureDecoder::decodeBandInBackground(std::shared_ptr<BandReader> reader,
                                                               int rows, DeviceFormat format) {
    // Counted as decoded: the band is in memory at that size before it is converted.
    const size_t bytes = size_t(std::max(rows, 0)) * size_t(reader->width()) * 4;
    return enqueue(std::packaged_task<Decoded()>([this, reader, rows, bytes, format] {
                       // Noted before readRows moves the position on, since the conversion needs
                       // the band's own first row.
                       const int firstRow = reader->rowsRead();
                       std::vector<uint8_t> rgba = reader->readRows(rows);
                       if (format == DeviceFormat::Rgba4444 && !rgba.empty()) {
                           const int width = reader->width();
                           // Rows are counted from the bytes received, as the last band may be
                           // shorter than asked.
                           rgba = PixelConverter::toRgba4444(rgba.data(), width,
                                                             int(rgba.size() / (size_t(width) * 4)),
                                                             firstRow);
                       }
                       return Decoded(this, bytes, std::move(rgba));
                   }),
                   bytes);
}

PictureDecoder::Pending PictureDecoder::enqueue(std::packaged_task<Decoded()> decode,
                                                size_t bytes) {
    Task task{std::move(decode), bytes, 0};
    // The future is fetched before the task moves into the queue, where a worker may claim it at
    // once.
    Pending pending{task.decode.get_future(), 0};
    {
        std::lock_guard lock(mutex_);
        startWorkers();
        // Ids start at 1 and are given under the lock; wait uses them to find its task in the
        // queue.
        task.id = pending.id = ++lastId_;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return pending;
}

// Taking a queued task over avoids a deadlock: it might be waiting for room held by results that
// this very thread has yet to take. Such a task ignores the limit but is still counted. If a
// worker already has it, get blocks until it is done. get also empties the future, so a Pending
// can be waited for once.
std::vector<uint8_t> PictureDecoder::wait(Pending& pending) {
    Task own;
    {
        std::lock_guard lock(mutex_);
        auto queued = std::find_if(queue_.begin(), queue_.end(),
                                   [&pending](const Task& task) { return task.id == pending.id; });
        if (queued != queue_.end()) {
            own = std::move(*queued);
            queue_.erase(queued);
            bytesAhead_ += own.bytes;
        }
    }
    if (own.decode.valid()) {
        own.decode();
    }
    return pending.result.get().take();
}

size_t PictureDecoder::bytesAhead() {
    std::lock_guard lock(mutex_);
    return bytesAhead_;
}

void PictureDecoder::release(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        bytesAhead_ -= std::min(bytes, bytesAhead_);
    }
    // Wakes all workers, as the freed room may fit several small tasks.
    wake_.notify_all();
}

// With a 16 MiB limit, two 2048 x 1024 pictures of 8 MiB run together and a third waits. A 64 MiB
// one starts only when nothing is counted; without that case it would block the queue for good.
// Call with the mutex held.
bool PictureDecoder::mayStart(const Task& task) const {
    return bytesAhead_ == 0 || bytesAhead_ + task.bytes <= maxBytesAhead_;
}

void PictureDecoder::startWorkers() {
    if (!workers_.empty()) {
        return;
    }
    // One core is left for the main thread: 8 cores give 4 workers, 2 give 1. An unknown count is
    // reported as 0 and treated as 2.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(kMaxWorkers, cores - 1); ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

void PictureDecoder::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] {
                // Only the front task is considered, so a large one holds back smaller ones behind
                // it rather than being overtaken forever.
                return stopping_ || (!queue_.empty() && mayStart(queue_.front()));
            });
            if (stopping_) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
            // counted from the start, so that workers starting together stay within the limit
            bytesAhead_ += task.bytes;
        }
        // Runs unlocked, so that other workers can proceed and a result nobody wants can lock the
        // mutex to give its bytes back.
        task.decode();
    }
}

// Running decodes finish before the join; queued ones are dropped unrun. A Decoded still counted
// by this pool must not outlive it, because it calls back through a plain pointer.
PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

}  // namespace lark
