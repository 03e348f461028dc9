#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The dialog that asks the user for files to open: the files chosen, in the order shown (at most one
// unless several may be chosen), or none when the user cancelled or the host shows no dialog. Asked on
// the player's thread.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // patterns: the file patterns the dialog offers ("*.txt;*.png", one per filter); none offers every file.
    [[nodiscard]] virtual std::vector<std::filesystem::path> chooseOpenFiles(
        bool several, const std::vector<std::string>& patterns) = 0;
};

// The headless host's dialog: no choice, unless the environment's LUMIO_OPEN_DIALOG_FOLDER names a
// folder, whose regular files a pattern offers are chosen in the order of their names (the first one
// alone when only one may be chosen), as a user accepting the dialog would.
class HeadlessOpenDialog final : public OpenDialog {
public:
    [[nodiscard]] std::vector<std::filesystem::path> chooseOpenFiles(bool several,
                                                                     const std::vector<std::string>& patterns) override;
};

// Whether a file name matches one of a filter's patterns ("*.txt;*.png", a control character
// separating them as ";" does; "*" matches any run of characters, letters match either case).
[[nodiscard]] bool matchesFilePattern(std::string_view name, std::string_view patterns);

// The headless host's dialog.
OpenDialog& openDialog();

}  // namespace host
