/*
 * Turns the open flags reported by the concrete stream into the checks that run before data is
 * touched; a stream that is not open reports 0, so it fails all three checks with the same error
 * as one lacking the access.
 */
#include "api/filesystem/FileIOStream.h"

#include "base/errors/PlayerErrorTable.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

void FileIOStream::throwNotOpen() {
    host_.throwError(StreamErrorKind::kIOError, lumio::playerError(lumio::PlayerError::URLStreamObjectDoesNot));
}

void FileIOStream::throwAppendPosition() {
    host_.scriptToplevel().throwIllegalOperationError(
        lumio::playerError(lumio::PlayerError::FunctionsCalledIncorrectSequence));
}

void FileIOStream::requireOpen() {
    if (openFlags() == 0) throwNotOpen();
}

void FileIOStream::requireReadable() {
    if ((openFlags() & lumio::kFileRead) == 0) throwNotOpen();
}

void FileIOStream::requireWritable() {
    if ((openFlags() & lumio::kFileWrite) == 0) throwNotOpen();
}

}  // namespace vexcore
