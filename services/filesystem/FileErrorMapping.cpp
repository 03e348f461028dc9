#include "services/filesystem/FileErrorMapping.h"

#include <cerrno>

namespace lumio {

PlayerError fileErrorOfErrno(int error) {
    switch (error) {
        case EPERM: return PlayerError::NotFile;
        case ENOENT: return PlayerError::FileDirectoryDoesNot;
        case EACCES: return PlayerError::FileDirectoryAccessDenied;
        case EBUSY: return PlayerError::FileDirectoryUse;
        case EEXIST: return PlayerError::MoveCopyDestinationAlready;
        case ENOTDIR: return PlayerError::NotDirectory;
        case EINVAL:
        case ELOOP:
        case ENAMETOOLONG: return PlayerError::IllegalPathName;
        case ENOSPC:
        case EDQUOT: return PlayerError::InsufficientFileSpace;
        case EROFS: return PlayerError::ReadWriteProtectedMedia;
        case ENOTEMPTY: return PlayerError::DirectoryNotEmpty;
        default: return PlayerError::FileIOError;
    }
}

}  // namespace lumio
