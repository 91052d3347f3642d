// A picture for the renderer. A picture file is read lazily: creating the texture reads only
// its size (enough for layout and hit tests, and all a headless run needs); the pixels are
// decoded when the backend first uploads them, or earlier on a worker thread
// (decodeInBackground). Once the backend holds a picture that can be decoded again from its
// file, the CPU copy is dropped; pictures made in memory keep theirs.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PixelConverter.h"

namespace lark {

class Texture2D : public Ref {
  public:
    /// A picture file (PNG, JPEG); null when it is missing or not a picture.
    static Texture2D* createWithFile(const std::string& fullPath);
    /// Wraps RGBA pixels (premultiplied alpha), `width * height * 4` bytes.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Wraps RGBA pixels with straight alpha (as SDL renders text), premultiplying them.
    static Texture2D* createWithStraightPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A texture the renderer draws into (see Renderer::beginRenderTarget). It has no CPU
    /// pixels: what is drawn into it lives on the device only.
    static Texture2D* createRenderTarget(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::string& getPath() const { return path_; }

    /// The premultiplied RGBA pixels, decoded from the file first when they are not in memory
    /// (taking a background decode's result, waiting for it if it is still running). Empty for
    /// render targets and for files that cannot be decoded.
    const std::vector<uint8_t>& getPixels();
    /// True while the CPU copy is in memory (decoded, or made so).
    bool hasPixelsInMemory() const { return !pixels_.empty(); }
    /// Starts decoding the file on a worker thread, unless the pixels are in memory already or
    /// being decoded.
    void decodeInBackground();
    bool isDecodingInBackground() const { return pending_.valid(); }
    /// Starts decoding the file on the workers a band of about `bandBytes` of rows at a time,
    /// each band read only once the one before it is taken (takeBand), so a large picture is
    /// never in memory whole: it goes to the device band by band. A picture of two bands or
    /// less, or one that is not a plain PNG, is decoded whole (decodeInBackground).
    void decodeInBands(size_t bandBytes);
    bool isDecodingInBands() const { return bands_ != nullptr; }
    /// Rows decoded in a band: the first of them and their pixels as the device holds them
    /// (getDeviceFormat; premultiplied).
    struct Band {
        int firstRow = 0;
        int rows = 0;
        std::vector<uint8_t> pixels;
    };
    /// The band being decoded (waiting for it if needed; ready when arePixelsReady), and the
    /// next one started. Empty rows when the file turned out broken; after the last band, or
    /// a broken one, the texture no longer decodes in bands.
    Band takeBand();
    /// True when getPixels() will not have to wait or decode: the pixels are in memory, or the
    /// background decode (or, decoding in bands, the next band) has finished.
    bool arePixelsReady() const;
    /// How the device holds the pixels; set before the texture is first decoded in bands or
    /// uploaded. Bands are converted on the decode workers, a picture uploaded whole as it goes
    /// to the device; getPixels() gives RGBA8 whatever the device holds.
    void setDeviceFormat(DeviceFormat format) { deviceFormat_ = format; }
    DeviceFormat getDeviceFormat() const { return deviceFormat_; }
    /// Keeps the CPU copy after upload (for a caller that reads the pixels).
    void setKeepsPixels(bool keep) { keepsPixels_ = keep; }
    /// Called by the backend once it holds the pixels: frees the CPU copy when the file can
    /// give it again and nobody asked to keep it.
    void releasePixelsAfterUpload();

    /// Opaque handle owned by the render backend (0 = not uploaded yet).
    uint32_t getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(uint32_t handle) { backendHandle_ = handle; }
    /// Bumped when the pixels change so the backend re-uploads them.
    uint32_t getRevision() const { return revision_; }
    void replacePixels(std::vector<uint8_t> rgba);
    /// The revision the backend last uploaded, so it knows when to upload again.
    uint32_t getUploadedRevision() const { return uploadedRevision_; }
    void setUploadedRevision(uint32_t revision) { uploadedRevision_ = revision; }
    bool isRenderTarget() const { return renderTarget_; }

    /// The backend frees its handle through this when a texture dies (one backend at a time).
    using HandleReleaser = void (*)(Texture2D* texture);
    static void setHandleReleaser(HandleReleaser releaser);

    ~Texture2D() override;

  private:
    bool isReloadable() const { return !path_.empty() && !renderTarget_; }
    void decodeNextBand();
    /// Drops the bands still to come (a caller needs the whole picture at once).
    void stopBands();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    PictureDecoder::Pending pending_;
    std::shared_ptr<PictureDecoder::BandReader> bands_;
    int bandRows_ = 0;
    int pendingBandRow_ = 0;  ///< first row of the band being decoded
    std::string path_;
    uint32_t backendHandle_ = 0;
    uint32_t revision_ = 0;
    uint32_t uploadedRevision_ = 0;
    DeviceFormat deviceFormat_ = DeviceFormat::Rgba8888;
    bool renderTarget_ = false;
    bool keepsPixels_ = false;
    bool decodeFailed_ = false;
};

}  // namespace lark
