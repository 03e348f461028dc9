#pragma once

#include <cstdint>
#include <string>

namespace lumio {
class CorePlayer;
class PlayerVmCore;
}  // namespace lumio

namespace vexcore {

class InputMediaStreamObject;

// A new InputMediaStream of the PNG file's picture, turned upright from the orientation it was taken
// in (0..7), for a media promise of type "image"; null when the file holds no PNG picture.
[[nodiscard]] InputMediaStreamObject* newPictureStream(lumio::PlayerVmCore& vm, lumio::CorePlayer& player,
                                                       const std::string& file, int32_t orientation);

// What a media promise over the file itself holds: a file: URI and the file's name.
struct PromisedFile {
    std::string uri;
    std::string relativePath;
};
[[nodiscard]] PromisedFile promisedFile(const std::string& file);

}  // namespace vexcore
