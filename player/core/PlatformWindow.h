#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexcore {
class ScriptObject;
}  // namespace vexcore

namespace lumio {

// The settings a platform window is created or attached with; the defaults are those of a fresh
// window's options.
struct WindowSettings {
    int32_t type = 0;          // 0 normal, 1 lightweight, 2 utility, 3 modal
    int32_t systemChrome = 0;  // 0 standard, 1 alternate, 2 utility, 3 none
    uint32_t renderMode = 0;   // 0 auto, 1 cpu, 2 gpu, 3 direct
    bool transparent = false;
    bool minimizable = true;
    bool maximizable = true;
    bool resizable = true;
    bool operator==(const WindowSettings&) const = default;
};

// A window's rectangle as integer edges.
struct WindowEdges {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool operator==(const WindowEdges&) const = default;
};

// The platform's side of a script window (lumio.display::NativeWindow): what the window's natives ask
// of the operating system's window. Closing asks the script window first ("closing", cancelable),
// then closes; a closed window stays closed.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Shown and made the key window, unless closed or closing.
    virtual void activate() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    [[nodiscard]] virtual std::u16string title() const = 0;
    virtual void setTitle(std::u16string_view title) = 0;
    [[nodiscard]] virtual bool isClosed() const = 0;
    // Whether the script window lets the window close: its cancelable "closing" was not prevented.
    virtual bool mayClose() = 0;
    // Closes the window (not asking the script window), unless closed or closing.
    virtual void close() = 0;
    [[nodiscard]] virtual WindowEdges bounds() const = 0;
    virtual void setBounds(const WindowEdges& bounds) = 0;
    // Whether the script window listens for "move" or "moving".
    virtual void setMoveTracking(bool wanted) = 0;

    // One edge or size changed; the rest of the rectangle kept (a moved edge moves its opposite edge).
    // Edges past the integer range stop at its ends.
    void setX(int32_t x) {
        WindowEdges edges = bounds();
        edges.right = clampedEdge(int64_t{edges.right} + x - edges.left);
        edges.left = x;
        setBounds(edges);
    }
    void setY(int32_t y) {
        WindowEdges edges = bounds();
        edges.bottom = clampedEdge(int64_t{edges.bottom} + y - edges.top);
        edges.top = y;
        setBounds(edges);
    }
    void setWidth(int32_t width) {
        WindowEdges edges = bounds();
        edges.right = clampedEdge(int64_t{edges.left} + width);
        setBounds(edges);
    }
    void setHeight(int32_t height) {
        WindowEdges edges = bounds();
        edges.bottom = clampedEdge(int64_t{edges.top} + height);
        setBounds(edges);
    }

    [[nodiscard]] static int32_t clampedEdge(int64_t edge) {
        return static_cast<int32_t>(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX));
    }
};

// What the player's window factory binds a script window to: its platform window and the Stage object
// of its display list. Both null when the platform makes no window for it.
struct WindowBinding {
    PlatformWindow* platformWindow = nullptr;
    vexcore::ScriptObject* stage = nullptr;
};

}  // namespace lumio
