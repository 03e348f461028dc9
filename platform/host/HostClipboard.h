#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The system clipboard's text, as the desktop windowing layer keeps it. Without one installed, the
// process keeps the text in memory, shared by every player of the process.
class HostClipboard {
public:
    virtual ~HostClipboard() = default;
    // The clipboard's text; nothing when it holds none.
    [[nodiscard]] virtual std::optional<std::string> text() = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void clearText() = 0;
};

// The installed clipboard, else the process's in-memory one.
HostClipboard& hostClipboard();
// Installs a clipboard (null: back to the in-memory one); it must outlive its installation.
void setHostClipboard(HostClipboard* clipboard);

// The installed clipboard's text in UTF-16 units, as text fields and editors count them.
[[nodiscard]] std::optional<std::u16string> hostClipboardUnits();
void setHostClipboardUnits(std::u16string_view units);

}  // namespace host
