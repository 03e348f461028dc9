#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Form fields sent beside a file, as name and value, in their order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The body of a file upload: the local file, read in chunks, and the multipart framing around it (a
// "Filename" part, a part per form field, the file's part, and a closing "Upload" part with "Submit
// Query").
class MultipartBodyBuilder {
public:
    static constexpr size_t kChunkBytes = 32768;
    static constexpr size_t kBoundaryDashes = 10;
    static constexpr size_t kBoundaryRandomCharacters = 30;

    MultipartBodyBuilder() = default;
    ~MultipartBodyBuilder();
    MultipartBodyBuilder(const MultipartBodyBuilder&) = delete;
    MultipartBodyBuilder& operator=(const MultipartBodyBuilder&) = delete;

    // Opens the file and prepares the chunk buffer (min(size, kChunkBytes) bytes). False when the file
    // cannot be opened or is not a regular file.
    [[nodiscard]] bool openFile(const std::string& path);
    [[nodiscard]] uint64_t fileSize() const { return fileSize_; }
    // Reads the next chunk of at most `limit` bytes into the buffer: the bytes read (0 at the end or on error).
    [[nodiscard]] size_t readChunk(size_t limit);
    [[nodiscard]] const uint8_t* chunk() const { return buffer_.data(); }

    // A new random boundary: 10 '-' and 30 letters and digits.
    void makeBoundary();
    [[nodiscard]] const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=" + boundary, with the request's own content-type parameters after it.
    [[nodiscard]] std::string contentType(std::string_view extra) const;
    // Fields with an empty name or value are left out.
    [[nodiscard]] std::string framingBefore(std::string_view fileName, std::string_view dataFieldName,
                                            const FormFields& fields) const;
    [[nodiscard]] std::string framingAfter() const;

private:
    std::FILE* file_ = nullptr;
    uint64_t fileSize_ = 0;
    std::vector<uint8_t> buffer_;
    std::string boundary_;
};

}  // namespace platform
