#include "platform/host/PngFrameSink.h"

#include <png.h>
#include <zlib.h>

#include "platform/files/StagedFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace host {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// At most this many encoding threads, this many queued frames for each of them, and this many bytes of
// queued pixels (but always room for one frame).
constexpr unsigned kMaxWorkers = 4;
constexpr size_t kQueuedFramesPerWorker = 2;
constexpr size_t kQueuedBytes = size_t{64} << 20;

// libpng reports errors through a long jump; these writes keep no objects with destructors between
// the set-up and the jump target, so the jump skips nothing.
bool writePng(std::FILE* file, int32_t width, int32_t height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Speed over size: a frame's rows differ little from the ones above them, so the "up" filter alone
    // leaves mostly zeros for deflate's fastest level. On 1920x1080 frames that is four times faster
    // than the adaptive filters at the default level, for files 1.5 to 2.5 times their size.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the picture into a temporary file beside the path; nothing when any step fails.
std::optional<platform::StagedFile> stagePng(const std::filesystem::path& path, int32_t width, int32_t height,
                                   std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return std::nullopt;
    }
    auto staged = platform::StagedFile::create(path);
    if (!staged.file) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(staged.file->temporaryPath().c_str(), "wb"));
    if (!file) return std::nullopt;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(rgba.data() + y * static_cast<size_t>(width) * 4);
    }
    if (!writePng(file.get(), width, height, rows)) return std::nullopt;
    if (std::fclose(file.release()) != 0) return std::nullopt;
    return std::move(staged.file);
}

unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, kMaxWorkers);
}

}  // namespace

bool writeRgbaPng(const std::filesystem::path& path, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    // The picture appears at its path only once it is whole.
    std::optional<platform::StagedFile> staged = stagePng(path, width, height, rgba);
    return staged && staged->commit();
}

PngFrameSink::PngFrameSink(std::filesystem::path directory, uint64_t every, std::vector<uint64_t> at)
    : directory_(std::move(directory)), every_(every == 0 ? 1 : every), at_(std::move(at)) {
    const unsigned workers = workerCount();
    queueLimit_ = workers * kQueuedFramesPerWorker;
    workers_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

PngFrameSink::~PngFrameSink() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The workers empty the queue before they end.
    for (std::thread& worker : workers_) worker.join();
}

std::filesystem::path PngFrameSink::pathOfFrame(uint64_t frame) const {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    return directory_ / name;
}

bool PngFrameSink::wantsFrame(uint64_t frame) const {
    return at_.empty() ? frame % every_ == 0 : std::binary_search(at_.begin(), at_.end(), frame);
}

void PngFrameSink::writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    if (!wantsFrame(frame)) return;
    std::error_code ignored;
    std::filesystem::create_directories(directory_, ignored);
    Job job;
    job.path = pathOfFrame(frame);
    job.width = width;
    job.height = height;
    std::unique_lock lock(mutex_);
    // A full queue holds the run back until a worker takes a frame, so a run cannot outpace its
    // pictures by more than the queue.
    changed_.wait(lock, [&] {
        return queue_.empty() || (queue_.size() < queueLimit_ && queuedBytes_ + rgba.size() <= kQueuedBytes);
    });
    if (!spareBuffers_.empty()) {
        job.pixels = std::move(spareBuffers_.back());
        spareBuffers_.pop_back();
    }
    lock.unlock();
    job.pixels.assign(rgba.begin(), rgba.end());
    lock.lock();
    job.order = handedOver_++;
    queuedBytes_ += job.pixels.size();
    queue_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void PngFrameSink::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= job.pixels.size();
        lock.unlock();
        changed_.notify_all();
        std::optional<platform::StagedFile> staged = stagePng(job.path, job.width, job.height, job.pixels);
        lock.lock();
        // The files take their names in frame order: each waits for the frame before it.
        changed_.wait(lock, [&] { return committed_ == job.order; });
        const bool written = staged && staged->commit();
        if (!written && !firstError_) firstError_ = "cannot write " + job.path.string();
        ++committed_;
        spareBuffers_.push_back(std::move(job.pixels));
        changed_.notify_all();
    }
}

void PngFrameSink::finish() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return committed_ == handedOver_; });
}

std::optional<std::string> PngFrameSink::firstError() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return committed_ == handedOver_; });
    return firstError_;
}

}  // namespace host
