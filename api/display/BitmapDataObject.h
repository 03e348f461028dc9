#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "vm/core/ScriptObject.h"

namespace lumio {
class NativeBitmapData;
class PlayerVmCore;
struct ImageRecord;
}  // namespace lumio

namespace vexcore {

class Toplevel;

// The native object behind lumio.display::BitmapData: one counted reference to the pixels
// (NativeBitmapData), whose memory is charged to the heap while this object holds it. Disposal keeps
// the native, empty; the destructor lets it go (display objects showing it may keep it alive).
class BitmapDataObject final : public ScriptObject {
public:
    BitmapDataObject(DispatchTable* vtable, ScriptObject* delegate);
    ~BitmapDataObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static BitmapDataObject* fromObject(ScriptObject* object) {
        return dynamic_cast<BitmapDataObject*>(object);
    }
    // A new plain BitmapData holding the native, made without running script code.
    [[nodiscard]] static BitmapDataObject* createWithNative(lumio::PlayerVmCore& core,
                                                            std::shared_ptr<lumio::NativeBitmapData> native);

    // The pixels of a movie's image record (its tag, header included), shared with the decoded image
    // until first needed; false when it does not decode or the image passes the size limits. In the
    // background only the header is read now (false when it does not read) and the pixels are decoded
    // on a worker until they are first needed.
    [[nodiscard]] bool decodeImageRecord(const lumio::ImageRecord& record, int32_t contentVersion, bool inBackground);

    // Detaches the present native (its charge taken back) and binds this one.
    void setNative(std::shared_ptr<lumio::NativeBitmapData> native);
    [[nodiscard]] const std::shared_ptr<lumio::NativeBitmapData>& native() const { return native_; }

    // ArgumentError 2015 unless the native has pixels, or (without refresh) a shared image; with
    // refresh a shared image first becomes the bitmap's own pixels.
    lumio::NativeBitmapData& checkValid(Toplevel& toplevel, bool refresh);

    [[nodiscard]] int32_t width() const;
    [[nodiscard]] int32_t height() const;

    // The id a telemetry session gave this bitmap when it was made; 0 when none listened.
    [[nodiscard]] int32_t telemetryId() const { return telemetryId_; }
    void setTelemetryId(int32_t id) { telemetryId_ = id; }

private:
    std::shared_ptr<lumio::NativeBitmapData> native_;
    int32_t telemetryId_ = 0;
};

}  // namespace vexcore
