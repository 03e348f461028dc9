/*
 * Forwards GL calls to the driver pointers that load() looks up, counting them on the way. An
 * injected error is queued after a matching call, and GetError empties that queue before it asks
 * the driver. String, integer and status queries look for an override first. gl() keeps one shared
 * instance and loads it through EGL.
 */
#include "platform/gl/GLDispatch.h"

#include "platform/gl/EGLLibrary.h"

#include <algorithm>

namespace lumio {

// Looks up every entry even after a miss; missing_ keeps the first name not found.
bool GLDispatch::load(ProcLoader loader) {
    missing_.clear();
#define LUMIO_GL_ENTRY(ret, name, params, args)                                             \
    name##Entry_ = reinterpret_cast<decltype(name##Entry_)>(loader("gl" #name));           \
    if (name##Entry_ == nullptr && missing_.empty()) missing_ = "gl" #name;
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY
    loaded_ = missing_.empty();
    return loaded_;
}

// Plain wrappers: count, call, then queue any injected error. The hooked queries follow by hand.
#define LUMIO_GL_ENTRY(ret, name, params, args) \
    ret GLDispatch::name params { return counted<GLCall::name>([&] { return name##Entry_ args; }); }
#define LUMIO_GL_HOOKED_ENTRY(ret, name, params, args)
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_HOOKED_ENTRY
#undef LUMIO_GL_ENTRY

GLenum GLDispatch::GetError() {
    count(GLCall::GetError);
    if (!pendingErrors_.empty()) {
        const GLenum error = pendingErrors_.front();
        // One error per call, oldest first; the driver's own errors wait until the queue is empty.
        pendingErrors_.erase(pendingErrors_.begin());
        return error;
    }
    return GetErrorEntry_();
}

const GLubyte* GLDispatch::GetString(GLenum name) {
    count(GLCall::GetString);
    const auto found = strings_.find(name);
    if (found == strings_.end()) return GetStringEntry_(name);
    if (found->second.isNull) return nullptr;
    // Points into the stored override, so it holds only until that name is overridden again or the
    // overrides are cleared.
    return reinterpret_cast<const GLubyte*>(found->second.text.c_str());
}

void GLDispatch::GetIntegerv(GLenum name, GLint* data) {
    count(GLCall::GetIntegerv);
    const auto found = integers_.find(name);
    if (found == integers_.end()) {
        GetIntegervEntry_(name, data);
        return;
    }
    *data = found->second;
}

void GLDispatch::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    // A negative count adds nothing, where the cast alone would add a huge number; the driver
    // still gets it unchanged.
    drawnElements_.fetch_add(static_cast<uint64_t>(std::max<GLsizei>(count, 0)), std::memory_order_relaxed);
    counted<GLCall::DrawElements>([&] { DrawElementsEntry_(mode, count, type, indices); });
}

void GLDispatch::GetShaderiv(GLuint shader, GLenum name, GLint* value) {
    count(GLCall::GetShaderiv);
    if (!takeStatusOverride(name, value)) GetShaderivEntry_(shader, name, value);
}

void GLDispatch::GetProgramiv(GLuint program, GLenum name, GLint* value) {
    count(GLCall::GetProgramiv);
    if (!takeStatusOverride(name, value)) GetProgramivEntry_(program, name, value);
}

// Matches by name alone, so shader and program queries draw on the same list. Overrides of one
// name are used up in the order added: value 0 twice, then 1 once, answers 0, 0, 1, and the next
// query reaches the driver.
bool GLDispatch::takeStatusOverride(GLenum name, GLint* value) {
    for (auto at = statuses_.begin(); at != statuses_.end(); ++at) {
        if (at->name != name) continue;
        *value = at->value;
        if (--at->times == 0) statuses_.erase(at);
        return true;
    }
    return false;
}

void GLDispatch::overrideStatus(GLenum name, GLint value, uint32_t times) {
    if (times > 0) statuses_.push_back({name, value, times});
}

uint64_t GLDispatch::totalCalls() const {
    uint64_t total = 0;
    for (const std::atomic<uint64_t>& calls : counts_) total += calls.load(std::memory_order_relaxed);
    return total;
}

void GLDispatch::resetCounts() {
    for (std::atomic<uint64_t>& calls : counts_) calls.store(0, std::memory_order_relaxed);
    drawnElements_.store(0, std::memory_order_relaxed);
}

void GLDispatch::injectErrorAfter(GLCall call, GLenum error, uint32_t times) {
    // Zero times is dropped here because afterCall decrements before it tests for zero.
    if (times > 0) injections_.push_back({call, error, times});
}

// Queues at most one error per call; a second injection for the same call waits until the first is
// used up.
void GLDispatch::afterCall(GLCall call) {
    for (auto at = injections_.begin(); at != injections_.end(); ++at) {
        if (at->call != call) continue;
        pendingErrors_.push_back(at->error);
        if (--at->times == 0) injections_.erase(at);
        return;
    }
}

void GLDispatch::overrideString(GLenum name, const char* value) {
    strings_[name] = StringOverride{value == nullptr, value == nullptr ? std::string() : std::string(value)};
}

void GLDispatch::overrideInteger(GLenum name, GLint value) { integers_[name] = value; }

void GLDispatch::clearOverrides() {
    injections_.clear();
    pendingErrors_.clear();
    strings_.clear();
    integers_.clear();
    statuses_.clear();
}

GLDispatch& gl() {
    static GLDispatch dispatch;
    // After a failed load, the next gl() call tries again.
    if (!dispatch.loaded()) {
        (void)dispatch.load([](const char* name) {
            const EGLLibrary& library = egl();
            return library.usable() ? reinterpret_cast<void*>(library.GetProcAddress(name)) : nullptr;
        });
    }
    return dispatch;
}

}  // namespace lumio
