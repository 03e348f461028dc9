#include "platform/os/MultipartBodyBuilder.h"

#include <sys/stat.h>

#include <algorithm>
#include <random>

namespace platform {

namespace {

// A quoted form-data parameter: quotes, backslashes and line breaks would end the header line or the
// parameter, so they are escaped or dropped.
std::string quotedFormDataValue(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

MultipartBodyBuilder::~MultipartBodyBuilder() {
    if (file_ != nullptr) std::fclose(file_);
}

bool MultipartBodyBuilder::openFile(const std::string& path) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    struct stat status {};
    if (file_ == nullptr || fstat(fileno(file_), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    fileSize_ = static_cast<uint64_t>(status.st_size);
    buffer_.resize(static_cast<size_t>(std::min<uint64_t>(fileSize_, kChunkBytes)));
    return true;
}

size_t MultipartBodyBuilder::readChunk(size_t limit) {
    if (file_ == nullptr) return 0;
    return std::fread(buffer_.data(), 1, std::min(limit, buffer_.size()), file_);
}

void MultipartBodyBuilder::makeBoundary() {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 1);
    boundary_.assign(kBoundaryDashes, '-');
    for (size_t i = 0; i < kBoundaryRandomCharacters; ++i) boundary_.push_back(kCharacters[pick(generator)]);
}

std::string MultipartBodyBuilder::contentType(std::string_view extra) const {
    std::string type = "multipart/form-data; boundary=" + boundary_;
    if (!extra.empty()) type += (extra.front() == ';' ? "" : "; ") + std::string(extra);
    return type;
}

std::string MultipartBodyBuilder::framingBefore(std::string_view fileName, std::string_view dataFieldName,
                                                const FormFields& fields) const {
    std::string delimiter = "--" + boundary_ + "\r\n";
    std::string framing =
        delimiter + "Content-Disposition: form-data; name=\"Filename\"\r\n\r\n" + std::string(fileName) + "\r\n";
    for (const auto& [name, value] : fields) {
        if (name.empty() || value.empty()) continue;
        framing += delimiter + "Content-Disposition: form-data; name=" + quotedFormDataValue(name) + "\r\n\r\n" +
                   value + "\r\n";
    }
    return framing + delimiter + "Content-Disposition: form-data; name=" + quotedFormDataValue(dataFieldName) +
           "; filename=" + quotedFormDataValue(fileName) + "\r\nContent-Type: application/octet-stream\r\n\r\n";
}

std::string MultipartBodyBuilder::framingAfter() const {
    return "\r\n--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n--" +
           boundary_ + "--\r\n";
}

}  // namespace platform
