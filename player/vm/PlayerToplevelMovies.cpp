#include <string>

#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"

namespace lumio {

CharacterRecord* PlayerToplevel::findCharacterForClass(const vexcore::Traits* instanceTraits, int32_t kind) {
    const ToplevelMovieList::CharacterLookup found = movies_.findCharacterForClass(instanceTraits, kind);
    if (found.invalidMovie == nullptr) return found.character;
    // A class bound to a character of another kind: the movie is invalid, the player stops.
    const std::string url = found.invalidMovie->url();
    found.invalidMovie->requestShutdown(-1, "a class is bound to a character of the wrong kind");
    display_errors::invalidMovie(static_cast<PlayerVmCore&>(*this->core()), url);
}

void PlayerToplevel::initEmbeddedByteArray(vexcore::ByteArrayObject& bytes) {
    CharacterRecord* data = findCharacterForClass(bytes.traits(), static_cast<int32_t>(CharacterKind::ByteData));
    if (data == nullptr || data->span.empty()) return;
    bytes.array().write(data->span.data, data->span.length);
    bytes.array().setPosition(0);
}

}  // namespace lumio
