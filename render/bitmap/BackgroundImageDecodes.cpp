#include "render/bitmap/BackgroundImageDecodes.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio::background_image_decodes {

namespace {

// A bitmap decoding on a worker and the record it decodes (whose bytes the entry keeps).
struct Entry {
    ImageRecord record;
    std::weak_ptr<NativeBitmapData> bitmap;
};

struct Entries {
    std::mutex lock;
    std::vector<Entry> live;

    // Entries whose bitmap has gone leave, with their hold on the record's bytes.
    void prune() {
        std::erase_if(live, [](const Entry& entry) { return entry.bitmap.expired(); });
    }
};

Entries& entries() {
    static Entries made;
    return made;
}

bool sameBytes(const ImageRecord& a, const ImageRecord& b) {
    return a.length == b.length && a.data != nullptr && b.data != nullptr &&
           std::memcmp(a.data, b.data, static_cast<std::size_t>(a.length)) == 0;
}

}  // namespace

void add(const ImageRecord& record, const std::shared_ptr<NativeBitmapData>& bitmap) {
    Entries& known = entries();
    std::lock_guard<std::mutex> guard(known.lock);
    known.prune();
    known.live.push_back(Entry{record, bitmap});
}

std::shared_ptr<NativeBitmapData> find(const ImageRecord& record) {
    Entries& known = entries();
    std::lock_guard<std::mutex> guard(known.lock);
    known.prune();
    for (const Entry& entry : known.live) {
        if (!sameBytes(entry.record, record)) continue;
        if (std::shared_ptr<NativeBitmapData> bitmap = entry.bitmap.lock()) return bitmap;
    }
    return nullptr;
}

}  // namespace lumio::background_image_decodes
