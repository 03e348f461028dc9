#pragma once

// The writers of the manifest's entry kinds; Entries.cpp maps each kind's key to its writer.

#include <optional>
#include <vector>

#include "tools/lmvc/format/Movie.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/manifest/EntryContext.h"

namespace lmvc {

struct Contour;

using EntryWriter = void (*)(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);

void writeCode(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeDebugger(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
// {"id": character, "rect": [xmin, xmax, ymin, ymax]}: the character's scaling grid in pixels.
void writeScalingGrid(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeSymbols(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeExports(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeImports(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writePlace(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writePlaceBitmap(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeRemove(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeLabel(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeScenes(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeSprite(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeBinary(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeBackground(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeRaw(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeShape(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeMorphShape(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeBitmap(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeSound(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeStartSound(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeFont(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeText(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeButton(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
void writeEditText(const JsonValue& value, EntryContext& context, std::vector<Tag>& out);
// The text-settings record of a text entry's "settings", when it has them.
void writeTextSettings(const JsonValue& text, std::uint16_t textId, std::vector<Tag>& out);

// The box of the contours' points, widened on every side by margin twips; a ComposeError when it
// does not fit the 31 bits of a rectangle's fields.
[[nodiscard]] Rect boundsOfContours(const std::vector<const std::vector<Contour>*>& contourLists, std::int64_t margin);

// The sound-info record of an event sound or a button sound: a flag byte announcing each field
// that follows; none gives the flag byte 0.
void writeSoundInfo(MovieWriter& out, const std::optional<JsonValue>& info);

// The stream sound of a timeline: the head, then one block for each frame the sound lasts.
[[nodiscard]] std::vector<Tag> streamSoundTags(const JsonValue& value, EntryContext& context, double framesPerSecond,
                                               std::size_t& frameCount);

}  // namespace lmvc
