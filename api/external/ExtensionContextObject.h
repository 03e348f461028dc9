#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "services/extensions/LumioExtension.h"
#include "vm/core/AtomMember.h"

namespace lumio {
class ExtensionContextHandle;
class NativeExtension;
}  // namespace lumio

namespace vexcore {

class ArrayObject;
class Toplevel;

// The native half of lumio.external::ExtensionContext: one context of an extension, its named native
// functions, the value scripts keep on it, and the frame every call into its native code opens.
//
// While a native call is open (a native function, the context initialiser or finaliser) the context is
// the calling thread's current context, the handles it hands out are kept alive and valid, and the
// scratch copies and acquired pixels and bytes belong to that call. Handles stay valid until the
// outermost call ends; scratch copies and acquisitions end with their own call.
class ExtensionContextObject final : public EventDispatcherObject {
public:
    ExtensionContextObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // A collected context is disposed first (its finaliser runs without a native call frame: the
    // interface's functions answer it as the wrong thread, since nothing may run script or allocate
    // during collection).
    ~ExtensionContextObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // A context of the registered extension, its initialiser run first; null for an unknown ID or an
    // extension that cannot be initialised.
    [[nodiscard]] static ExtensionContextObject* create(Toplevel& toplevel, ClassClosure* classObject, String* extensionID,
                                                        String* contextType);
    // Calls the named native function with the array's elements.
    [[nodiscard]] Atom callFunction(Toplevel& toplevel, String* functionName, ArrayObject* args);
    // Runs the context finaliser (while the player runs) and retires the handle; once.
    void dispose(Toplevel* toplevel);
    [[nodiscard]] bool isDisposed() const { return disposed_; }
    [[nodiscard]] Atom scriptData() const { return scriptData_.get(); }
    void setScriptData(Atom value) { scriptData_.set(gc(), value); }

    // The player is shutting its receivers down: the handle is going, and with it any drained markers
    // still queued, so the pin they would have ended ends now.
    void forgetHandle();
    // A status event that native code posted reaches the player's thread.
    void deliverStatusEvent(const std::string& code, const std::string& level);
    // Every status event posted before the last outermost call ended was delivered.
    void statusEventsDelivered();

    // ---- What the native interface uses during a call -------------------------------------------------
    // The calling thread's current context; null when no native call is open on it.
    [[nodiscard]] static ExtensionContextObject* current();
    // The toplevel the open call runs for.
    [[nodiscard]] Toplevel& callToplevel() const { return *callFrames_.back().toplevel; }
    // The handle of a value, kept alive until the outermost call ends; null values give the null handle.
    [[nodiscard]] LREObject registerHandle(Atom value);
    // Primitive values are always valid; others only while registered in the open call.
    [[nodiscard]] bool isValidHandle(LREObject handle) const;
    // The value of a valid handle (the null handle reads as null); false for an invalid one.
    [[nodiscard]] bool handleToAtom(LREObject handle, Atom* value) const;
    // A block freed when the innermost call ends.
    [[nodiscard]] char* allocateScratch(std::size_t size);
    // Pixels and bytes handed to native code: false when already acquired (acquire) or not (release).
    [[nodiscard]] bool acquire(ScriptObject* object);
    [[nodiscard]] bool release(ScriptObject* object);
    [[nodiscard]] bool hasAcquiredObjects() const { return !acquired_.empty(); }

private:
    struct FunctionRecord {
        LRENativeFunction function;
        void* functionData;
    };

    void initialize(Toplevel& toplevel, lumio::NativeExtension& extension, String* contextType);
    void enterNativeCall(Toplevel& toplevel);
    // Ends the innermost call: scratch freed, acquisitions released, and with throwIfLeftAcquired
    // IllegalOperationError 3503 when native code left something acquired.
    void leaveNativeCall(bool throwIfLeftAcquired);
    // Retires the handle (when it still exists) and unlinks it.
    void retireHandle();
    // After the outermost call: a context with status events queued since the last outermost call ended
    // stays pinned until those arrive, so that a context the script no longer refers to still hears
    // them. Only events queued before an outermost call ends are covered: one that native code posts
    // later, from another thread, to a context nothing else keeps alive is lost with the context.
    void pinUntilStatusEventsArrive();
    void unpinForStatusEvents();

    lumio::NativeExtension* extension_ = nullptr;
    bool disposed_ = false;
    // Set once dispose starts: the finaliser's call end pins nothing, as dispose unpins at once.
    bool disposing_ = false;
    AtomMember scriptData_{kNullObjectAtom};
    // Interned by their UTF-8 name; the first entry of a name wins. Empty without a table.
    std::unordered_map<std::string, FunctionRecord> functions_;
    lumio::ExtensionContextHandle* handle_ = nullptr;
    int32_t callDepth_ = 0;
    // Posts counted when the last outermost call ended, and the drained markers still on their way.
    uint64_t postsSeen_ = 0;
    int32_t drainedMarkersPending_ = 0;
    // The values handed out in the outermost open call: the array keeps them alive, the set answers
    // whether a handle is one of them.
    pelgc::GCMember<ScriptObject> handleValues_;
    std::unordered_set<Atom> handleSet_;
    // One frame per open call, innermost last: the toplevel it runs for and its scratch blocks.
    struct NativeCallFrame {
        Toplevel* toplevel;
        std::vector<std::unique_ptr<char[]>> scratch;
    };
    std::vector<NativeCallFrame> callFrames_;
    // BitmapData and ByteArray objects acquired by native code (they are registered handles, so alive).
    std::vector<ScriptObject*> acquired_;
};

}  // namespace vexcore
