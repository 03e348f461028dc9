#pragma once

#include <cstdint>

namespace lumio {

struct NativeCallRecord;

// The methods of the movie-clip loader, by method index.
enum class MovieClipLoaderMethod : int32_t {
    kConstructor = 0,
    // loadClip(url, target): a movie or image into a clip, a clip path or a level number.
    kLoadClip = 100,
    // getProgress(target): {bytesLoaded, bytesTotal} of the movie there.
    kGetProgress = 101,
    // unloadClip(target): the target's movie is unloaded.
    kUnloadClip = 102,
};

// The dispatcher of the movie-clip loader. The constructor turns a plain new object into a loader (its
// "_listeners" holding itself, and "checkPolicyFile" false for content of LMV 9 and later); the other
// methods need a loader as this. Loads into levels need a caller that may script the root movie;
// refused targets and script-call URLs answer false and leave no request behind.
void legacyMovieClipLoaderNative(NativeCallRecord* call);

}  // namespace lumio
