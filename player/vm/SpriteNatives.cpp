// The native members of lumio.display::Sprite.
#include "api_glue.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

// A sprite's timeline places its first-frame children, and the frame queue constructs their script
// objects, when the sprite's node runs its first frame; nothing is left for the constructor to make.
void Sprite_constructChildren(MethodEnv* /*env*/, ScriptObject* /*self*/) {}

}  // namespace vexcore
