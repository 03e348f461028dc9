#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace lumio::media {

class MediaDataSource;

// Finds the XMP packet box among the top-level boxes of an MP4 file. The packet may follow the movie
// box as long as only other uuid boxes lie between them. Like the box parser it can run again as
// more of the file arrives, until done is set.
class XmpBoxScanner {
public:
    // True when the packet was found; false for "not yet" (done clear) or "not there" (done set).
    [[nodiscard]] bool scan(MediaDataSource& source, const std::atomic<bool>& abort, int64_t lengthLimit);

    [[nodiscard]] bool done() const { return done_; }
    [[nodiscard]] bool found() const { return found_; }
    [[nodiscard]] const std::string& xmp() const { return xmp_; }

private:
    bool done_ = false;
    bool found_ = false;
    std::string xmp_;
};

}  // namespace lumio::media
