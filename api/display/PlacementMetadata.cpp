// The metadata value a placement carries, read from the movie's bytes in AMF3.
#include <cstring>

#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/DataInput.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TryFrame.h"

namespace lumio {

namespace {

// A stream over bytes of the movie: reads past them raise EOFError 2030.
class MetadataBytesInput final : public vexcore::DataInput {
public:
    // A negative length counts as empty: -1 gives 0 bytes remaining, where a plain cast to
    // unsigned would give 4294967295 and let reads run past the data.
    MetadataBytesInput(vexcore::Toplevel& toplevel, const uint8_t* data, int32_t length)
        : host_(toplevel), data_(data), remaining_(length > 0 ? static_cast<uint32_t>(length) : 0) {}

    [[nodiscard]] vexcore::StreamHost& toplevel() const override { return host_; }
    [[nodiscard]] uint32_t available() const override { return remaining_; }
    void read(void* buffer, uint32_t count) override {
        // The check comes before the copy, so a refused read moves nothing: with 3 bytes
        // remaining, a read of 4 raises the error and the 3 stay unread.
        if (count > remaining_) throwEOFError();
        std::memcpy(buffer, data_, count);
        data_ += count;
        remaining_ -= count;
    }

private:
    // Mutable because toplevel() is const yet hands out a non-const reference.
    mutable vexcore::ToplevelStreamHost host_;
    // Borrowed, not copied: the movie's bytes must outlive this stream.
    const uint8_t* data_;
    uint32_t remaining_;
};

}  // namespace

vexcore::ScriptObject* PlayerVmCore::decodePlacementMetadata(PlayerToplevel& toplevel, const uint8_t* data,
                                                             int32_t length) {
    // Stays null when decoding throws or yields a value that is not an object.
    vexcore::ScriptObject* metadata = nullptr;
    (void)vexcore::catchScriptException(
        *this,
        [&] {
            MetadataBytesInput bytes(toplevel, data, length);
            vexcore::Amf3Reader reader(toplevel, bytes);
            const vexcore::Atom value = reader.readAtom();
            // Only an object becomes metadata.
            if (vexcore::isObjectAtom(value)) metadata = vexcore::atomObject(value);
        },
        [&](vexcore::ScriptException* exception) {
            // The exception ends here as an uncaught error of the movie, and the caller just
            // receives null.
            uncaughtExceptionInContext(exception, &securityContext(), &toplevel, toplevel.movie());
        });
    return metadata;
}

}  // namespace lumio
