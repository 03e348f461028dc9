#pragma once

#include <cstdint>
#include <string>

namespace lumio {
class CorePlayer;
class PlayerVmCore;
}  // namespace lumio

namespace vexcore {

class MediaPromiseObject;

// A media promise of type "image" over a new InputMediaStream of the PNG file's picture, turned upright
// from the orientation it was taken in (0..7); null when the file holds no PNG picture.
[[nodiscard]] MediaPromiseObject* newPicturePromise(lumio::PlayerVmCore& vm, lumio::CorePlayer& player,
                                                    const std::string& file, int32_t orientation);

// A media promise of the given type over the file itself (a file: URI and the file's name).
[[nodiscard]] MediaPromiseObject* newFilePromise(lumio::PlayerVmCore& vm, const std::string& file,
                                                 const std::string& mediaType);

}  // namespace vexcore
