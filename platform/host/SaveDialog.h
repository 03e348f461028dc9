#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace host {

// The dialog that asks the user where to save a file: the path chosen (a folder and a file name in
// it), or nothing when the user cancelled or the host shows no dialog. Asked on the player's thread.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    [[nodiscard]] virtual std::optional<std::filesystem::path> chooseSaveFile(std::string_view defaultName) = 0;
};

// The headless host's dialog: no choice, unless the environment's LUMIO_SAVE_DIALOG_FOLDER names a
// folder, where the file is saved under its default name (as a user accepting the dialog would); a
// name that is not a plain file name of that folder is no choice.
class HeadlessSaveDialog final : public SaveDialog {
public:
    [[nodiscard]] std::optional<std::filesystem::path> chooseSaveFile(std::string_view defaultName) override;
};

// The installed dialog, else the headless host's.
SaveDialog& saveDialog();
// Installs a dialog (null: back to the headless host's); it must outlive its installation.
void setSaveDialog(SaveDialog* dialog);

}  // namespace host
