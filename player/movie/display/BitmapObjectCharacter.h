#pragma once

#include <memory>

namespace lumio {

class BitmapListener;
struct CharacterRecord;
class NativeBitmapData;

// The character of a node that shows a bitmap made by script: kind BitmapObject, owned by the node
// that shows it. It shows bitmap through a new reference (drawn with the defaults: auto snapping, no
// smoothing) whose pixel changes owner hears (none: nobody hears), and its bounds become the bitmap's
// rectangle. A null bitmap shows an empty one.
void showBitmapInCharacter(CharacterRecord& character, std::shared_ptr<NativeBitmapData> bitmap, BitmapListener* owner);

}  // namespace lumio
