#pragma once

// The display tree names the node kinds it tells apart itself, as it sees no characters; they are
// the characters' kinds, and the player, which sees both, holds them to it.
#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

static_assert(SObject::kButtonKind == static_cast<int32_t>(CharacterKind::Button));
static_assert(SObject::kSpriteKind == static_cast<int32_t>(CharacterKind::Sprite));
static_assert(SObject::kEditTextKind == static_cast<int32_t>(CharacterKind::EditText));
static_assert(SObject::kVideoKind == static_cast<int32_t>(CharacterKind::Video));
static_assert(SObject::kTextLineKind == static_cast<int32_t>(CharacterKind::TextLine));
static_assert(SObject::kLoadedMovieRootKind == static_cast<int32_t>(CharacterKind::LoadedMovieRoot));

}  // namespace lumio
