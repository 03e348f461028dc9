// Feeds arbitrary bytes as a local-connection area written by another process. Byte 0 is the byte the
// rest of the name list is filled with (0 leaves a properly ended list behind the input's texts, any
// other value an unended one), bytes 1-16 the area's header words (marker, tick and message length),
// bytes 17-18 how many of the following bytes go to the message area; the rest starts the name list.
// Every read and change runs on an area of its exact size, so a read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/LocalConnectionSegment.h"

using platform::LocalConnectionSegment;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 19) return 0;
    std::vector<uint8_t> bytes(LocalConnectionSegment::kSize);
    std::memset(bytes.data() + LocalConnectionSegment::kListOffset, data[0], LocalConnectionSegment::kListCapacity);
    std::memcpy(bytes.data(), data + 1, 16);
    const std::size_t messageBytes = std::min<std::size_t>((std::size_t{data[17]} << 8) | data[18], size - 19);
    std::memcpy(bytes.data() + LocalConnectionSegment::kMessageOffset, data + 19, messageBytes);
    const std::size_t listBytes =
        std::min<std::size_t>(size - 19 - messageBytes, LocalConnectionSegment::kListCapacity);
    std::memcpy(bytes.data() + LocalConnectionSegment::kListOffset, data + 19 + messageBytes, listBytes);

    LocalConnectionSegment segment(bytes);
    if (segment.message().size() > static_cast<std::size_t>(LocalConnectionSegment::kMessageCapacity)) std::abort();
    for (const int32_t room : {1, 8, 1024}) {
        std::vector<char> name(static_cast<std::size_t>(room));
        if (segment.readTargetName(name.data(), room) && std::strlen(name.data()) >= static_cast<std::size_t>(room)) {
            std::abort();
        }
    }
    // Every listed name is looked up again, and removed with its markers.
    std::vector<std::string> names;
    for (const char* name : segment.listNames({}, {})) names.emplace_back(name);
    for (const std::string& name : names) {
        for (const int32_t kind : {0, 1, 2, LocalConnectionSegment::kAnyKind}) (void)segment.entryVersion(name, kind);
        if (segment.findEntry(name, LocalConnectionSegment::kAnyKind) < 0) std::abort();
    }
    (void)segment.addName("fuzz", 1, 1, '9');
    for (const std::string& name : names) (void)segment.removeName(name, LocalConnectionSegment::kAnyKind);
    (void)segment.removeName("fuzz", 1);
    return 0;
}
