/*
 * Answers where to save a file without showing a dialog, unless another dialog has been installed
 * through an atomic pointer.
 */
#include "platform/host/SaveDialog.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "platform/os/PlainFileName.h"

namespace host {

namespace {

std::atomic<SaveDialog*> installedDialog{nullptr};

}  // namespace

std::optional<std::filesystem::path> HeadlessSaveDialog::chooseSaveFile(std::string_view defaultName) {
    const char* folder = std::getenv("LUMIO_SAVE_DIALOG_FOLDER");
    std::error_code error;
    // The name is checked before the join, since an absolute path would replace the folder. With
    // an error code passed, a folder that cannot be examined gives no choice instead of an
    // exception.
    if (folder == nullptr || *folder == 0 || !platform::isPlainFileName(defaultName) ||
        !std::filesystem::is_directory(folder, error)) {
        return std::nullopt;
    }
    return std::filesystem::path(folder) / std::string(defaultName);
}

SaveDialog& saveDialog() {
    static HeadlessSaveDialog headless;
    SaveDialog* installed = installedDialog.load();
    return installed != nullptr ? *installed : headless;
}

void setSaveDialog(SaveDialog* dialog) { installedDialog.store(dialog); }

}  // namespace host
