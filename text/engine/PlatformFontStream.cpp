/*
 * Turns a device font description into a stream over one installed font and answers table queries
 * from it. create() converts the name to UTF-8, looks the font up, maps its file, builds the
 * stream in allocator memory and lays a memory source over the mapping. Queries go through that
 * source with the matched face index. The status is shared by all these steps: once it has failed,
 * create() and the table queries do nothing and answer null, false or 0.
 */
#include "text/engine/PlatformFontStream.h"

#include <new>
#include <string>

#include "platform/os/Utf8Append.h"
#include "text/fonts/FontTag.h"

namespace lumio::text {

using fonts::FailureKind;
using fonts::fontCode;
using fonts::FontStatus;

namespace {
constexpr auto kStreams = fonts::FontComponent::PlatformFontStream;
constexpr FontStatus kBadFontName = fontCode(0xEF, kStreams, FailureKind::FontNotFound);
constexpr FontStatus kNoSuchFont = fontCode(0xF5, kStreams, FailureKind::FontNotFound);
constexpr FontStatus kNoOutlines = fontCode(0x10E, kStreams, FailureKind::InvalidData);
constexpr FontStatus kStreamAllocation = fontCode(0x115, kStreams, FailureKind::Allocation);

// The name as UTF-8; none when it holds an unpaired surrogate.
std::optional<std::string> utf8Name(const DeviceFontDescription& description) {
    std::string text;
    for (int32_t i = 0; i < description.length; ++i) {
        uint32_t unit = description.name[i];
        uint32_t code = unit;
        // A high surrogate takes the low one after it, and ++i consumes that second unit. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < description.length && description.name[i + 1] >= 0xDC00 &&
            description.name[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((unit - 0xD800) << 10) + (description.name[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        // A zero unit rejects the whole name instead of cutting it short there.
        if (code == 0) return std::nullopt;
        ::platform::appendUtf8(text, code);
    }
    return text;
}

}  // namespace

PlatformFontStream* PlatformFontStream::create(fonts::FontAllocator& allocator, FontStatus* status,
                                               const DeviceFontDescription& description) {
    if (fonts::failed(status)) return nullptr;
    std::optional<std::string> name = utf8Name(description);
    if (!name || name->empty()) {
        fonts::setFontStatus(status, kBadFontName);
        return nullptr;
    }
    std::optional<host::SystemFontMatch> match = host::findSystemFont(*name, description.bold, description.italic);
    std::optional<host::MappedFontFile> file =
        match ? host::MappedFontFile::open(match->path) : std::optional<host::MappedFontFile>();
    // Empty both when no font matched and when the matched file could not be opened; the two share
    // one status.
    if (!file) {
        fonts::setFontStatus(status, kNoSuchFont);
        return nullptr;
    }
    void* block = allocator.allocate(sizeof(PlatformFontStream));
    if (!block) {
        fonts::setFontStatus(status, kStreamAllocation);
        return nullptr;
    }
    // match and file are moved from here on, so later steps read the stream's own members. From
    // this point a failure has to go through destroy().
    auto* stream = new (block) PlatformFontStream(allocator, std::move(*match), std::move(*file));
    // The stream's address tells its faces apart from those of embedded fonts (identifier 0).
    stream->source_ = fonts::MemoryFontSource::create(allocator, status, stream->file_.data(), stream->file_.size(),
                                                      reinterpret_cast<uintptr_t>(stream), nullptr);
    // Either outline table is enough. The source is tested first because hasTable() dereferences
    // it.
    if (stream->source_ && !stream->hasTable(status, fonts::fontTag("glyf")) &&
        !stream->hasTable(status, fonts::fontTag("CFF "))) {
        fonts::setFontStatus(status, kNoOutlines);
    }
    if (!stream->source_ || fonts::failed(status)) {
        stream->destroy();
        return nullptr;
    }
    return stream;
}

// The body runs before the members are destroyed, so the source is released while file_ still
// holds the mapping it reads. source_ is null when create() failed to make it.
PlatformFontStream::~PlatformFontStream() {
    if (source_) source_->release();
}

const uint8_t* PlatformFontStream::copyTable(FontStatus* status, uint32_t tag, uint64_t* outLength) {
    uint64_t length = 0;
    const uint8_t* bytes = fonts::failed(status) ? nullptr : source_->loadTable(status, tag, faceIndex(), &length);
    if (!bytes || fonts::failed(status)) length = 0;
    if (outLength) *outLength = length;
    // A table of length zero counts as absent, even if the source gave a pointer.
    return length ? bytes : nullptr;
}

bool PlatformFontStream::hasTable(FontStatus* status, uint32_t tag) {
    return !fonts::failed(status) && source_->hasTable(status, tag, faceIndex());
}

uint64_t PlatformFontStream::tableLength(FontStatus* status, uint32_t tag) {
    uint64_t length = 0;
    (void)copyTable(status, tag, &length);
    return length;
}

void PlatformFontStream::purgeTables() { file_.dropResidentPages(); }

void PlatformFontStream::destroy() {
    // Taken out first, since allocator_ may not be read once the destructor has run.
    fonts::FontAllocator& allocator = allocator_;
    this->~PlatformFontStream();
    allocator.release(this);
}

}  // namespace lumio::text
