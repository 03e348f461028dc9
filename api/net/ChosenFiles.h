#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lumio {

// The files the user chose in the host's open dialog. Script never sees their paths: each chosen file
// is known by a handle that only the FileReference the dialog answered keeps, in a private field, and
// that the natives reading the file take. Handles are drawn at random, so one cannot be guessed.
[[nodiscard]] uint64_t noteChosenFile(std::filesystem::path path);
// The path a handle stands for, as script passes it back (a Number); none for a handle the dialog
// never gave or a number that is no handle.
[[nodiscard]] std::optional<std::filesystem::path> chosenFile(double handle);
// The handle a Number names; none for a number that is no handle.
[[nodiscard]] std::optional<uint64_t> chosenFileHandle(double handle);
// Forgets the file of a handle: the reference that held it is gone or chose again.
void dropChosenFile(uint64_t handle);

}  // namespace lumio
