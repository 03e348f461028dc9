// Manifest entries of timelines: placements, removals, labels, scenes, sprites, the background
// colour, and raw tags for damaged movies.

#include <algorithm>
#include <cctype>
#include <string>

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/RecordValues.h"

namespace lmvc {
namespace {

Tag tagOf(TagCode code, MovieWriter& body, bool longHeader = false) {
  return {static_cast<std::uint16_t>(code), body.take(), longHeader};
}

// The place tags of forms 2 to 4 (PlaceObject2, 3, 4): the flag word announces each field.
struct PlaceFlag {
  // The field's position in the flag word; it is set when the entry has the key, whatever the
  // key's value.
  std::uint16_t bit;
  const char* key;
};
// The move bit, 0x0001, has no row because it follows the value of its key and not the key's
// presence. A key added here must also be allowed in writePlace and written in writePlaceFields,
// or the flags would announce a field that is not there.
constexpr PlaceFlag kPlaceFlags[] = {
    {0x0002, "id"},        {0x0004, "matrix"},   {0x0008, "cxform"},  {0x0010, "ratio"},
    {0x0020, "name"},      {0x0040, "clipDepth"}, {0x0200, "blend"},  {0x0400, "cache"},
    {0x0800, "className"}, {0x2000, "visible"},  {0x4000, "background"},
};

// Writes the flags, the depth and then the announced fields. A reader finds each field only by the
// flags and the fixed order, so the order of the writes below is part of the format.
void writePlaceFields(const JsonValue& value, int form, MovieWriter& body) {
  // {"move": false} leaves its bit clear, while {"visible": false} still sets 0x2000 and writes a
  // 0 byte.
  std::uint32_t flags = value.booleanOr("move", false) ? 0x0001 : 0;
  for (const PlaceFlag& flag : kPlaceFlags) {
    if (value.has(flag.key)) flags |= flag.bit;
  }
  // Form 2 has a single flag byte. The low rows and move add up to 0x7F at most, while blend, the
  // lowest of the others, is already 0x0200.
  if (form == 2 && flags > 0xFF) value.fail("form 2 places carry no blend, cache, class, visible or background");
  if (form == 2) {
    body.u8(flags);
  } else {
    body.u16(flags);
  }
  // The depth has no flag, as every placement carries one.
  body.u16(static_cast<std::uint32_t>(value["depth"].integer(0, 0xFFFF)));
  // The class name comes before the id although its bit is the higher one, so the fields cannot be
  // written by walking the table.
  if (flags & 0x0800) body.string(value["className"].string());
  if (flags & 0x0002) body.u16(static_cast<std::uint32_t>(value["id"].integer(0, 0xFFFF)));
  if (flags & 0x0004) body.matrix(matrixOf(value["matrix"]));
  // The last argument asks for the alpha terms, which the first form of placement lacks.
  if (flags & 0x0008) body.colorTransform(colorTransformOf(value["cxform"]), true);
  if (flags & 0x0010) body.u16(static_cast<std::uint32_t>(value["ratio"].integer(0, 0xFFFF)));
  if (flags & 0x0020) body.string(value["name"].string());
  if (flags & 0x0040) body.u16(static_cast<std::uint32_t>(value["clipDepth"].integer(0, 0xFFFF)));
  if (flags & 0x0200) body.u8(static_cast<std::uint32_t>(value["blend"].integer(0, 255)));
  if (flags & 0x0400) body.u8(value["cache"].boolean() ? 1 : 0);
  if (flags & 0x2000) body.u8(value["visible"].boolean() ? 1 : 0);
  if (flags & 0x4000) body.rgba(colorOf(value["background"]));
}

}  // namespace

void writePlace(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"form", "depth", "id", "move", "matrix", "cxform", "ratio", "name", "clipDepth", "blend", "cache",
                   "className", "visible", "background"});
  // The range 1 to 4 also keeps the index form - 2 below within the three codes.
  const int form = static_cast<int>(value.integerOr("form", 2, 1, 4));
  MovieWriter body;
  if (form == 1) {
    // The first form: id, depth, matrix, and an optional colour transform without alpha.
    body.u16(static_cast<std::uint32_t>(value["id"].integer(0, 0xFFFF)));
    body.u16(static_cast<std::uint32_t>(value["depth"].integer(0, 0xFFFF)));
    body.matrix(value.has("matrix") ? matrixOf(value["matrix"]) : Matrix{});
    // No flag announces this transform; a reader knows of it by the bytes left in the tag, so it
    // has to come last.
    if (value.has("cxform")) body.colorTransform(colorTransformOf(value["cxform"]), false);
    out.push_back(tagOf(TagCode::PlaceObject, body));
    return;
  }
  writePlaceFields(value, form, body);
  const TagCode codes[] = {TagCode::PlaceObject2, TagCode::PlaceObject3, TagCode::PlaceObject4};
  out.push_back(tagOf(codes[form - 2], body));
}

void writePlaceBitmap(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"id", "depth", "bounds"});
  MovieWriter body;
  body.u16(static_cast<std::uint32_t>(value["id"].integer(0, 0xFFFF)));
  body.u16(static_cast<std::uint32_t>(value["depth"].integer(0, 0xFFFF)));
  body.rect(rectOf(value["bounds"]));
  out.push_back(tagOf(TagCode::PlaceBitmap, body));
}

// The presence of an id picks the tag: {"depth": 3, "id": 7} gives RemoveObject with 7 then 3, and
// {"depth": 3} gives RemoveObject2 with the depth alone.
void writeRemove(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"depth", "id"});
  MovieWriter body;
  const bool withId = value.has("id");
  if (withId) body.u16(static_cast<std::uint32_t>(value["id"].integer(0, 0xFFFF)));
  body.u16(static_cast<std::uint32_t>(value["depth"].integer(0, 0xFFFF)));
  out.push_back(tagOf(withId ? TagCode::RemoveObject : TagCode::RemoveObject2, body));
}

// The value is the label's text itself, not an object with keys.
void writeLabel(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  MovieWriter body;
  body.string(value.string());
  out.push_back(tagOf(TagCode::FrameLabel, body));
}

void writeDebugger(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"password"});
  MovieWriter body;
  // A reserved 16-bit field, then the password text.
  body.u16(0);
  body.string(value["password"].string());
  out.push_back(tagOf(TagCode::EnableDebugger2, body));
}

void writeScalingGrid(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"id", "rect"});
  MovieWriter body;
  // The character the grid belongs to, then the grid rectangle in its local space.
  body.u16(static_cast<std::uint16_t>(value["id"].integer(1, 0xFFFF)));
  body.rect(rectOf(value["rect"]));
  out.push_back(tagOf(TagCode::DefineScalingGrid, body));
}

void writeScenes(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"scenes", "labels"});
  MovieWriter body;
  // Both lists are written, scenes first. An absent list still writes its count of 0, since the
  // labels are found only by reading past the scenes.
  for (const char* key : {"scenes", "labels"}) {
    const auto entries = value.optional(key) ? value[key].items() : std::vector<JsonValue>{};
    body.encodedU32(entries.size());
    for (const JsonValue& entry : entries) {
      const auto pair = entry.items();
      if (pair.size() != 2) entry.fail("expected [frame, \"name\"]");
      // Counts and frames take a variable length, seven bits to a byte with the low ones first:
      // frame 300 becomes AC 02.
      body.encodedU32(static_cast<std::uint64_t>(pair[0].integer(0, 0xFFFFFFFF)));
      body.string(pair[1].string());
    }
  }
  out.push_back(tagOf(TagCode::DefineSceneAndFrameLabelData, body));
}

void writeSprite(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "frames", "frameCount", "stream"});
  MovieWriter body;
  body.u16(context.defineId(value));
  // The nested timeline gathers in a list of its own, since its tags belong inside the sprite's
  // body and not beside it in out.
  std::vector<Tag> tags;
  writeTimeline(value, context, tags);
  // The nested tags need their own End, apart from the one that closes the movie.
  tags.push_back({static_cast<std::uint16_t>(TagCode::End), {}, false});
  // Counts the frames of this timeline alone: a sprite defined inside it is one tag here, and the
  // ShowFrame tags within its body are not seen.
  const auto frames = static_cast<std::int64_t>(std::count_if(tags.begin(), tags.end(), [](const Tag& tag) {
    return tag.code == static_cast<std::uint16_t>(TagCode::ShowFrame);
  }));
  // The count matters only as the default; a given frameCount replaces it, even one that differs
  // from the frames written.
  if (!value.has("frameCount") && frames > 0xFFFF) value.fail("a sprite of more than 65535 frames");
  body.u16(static_cast<std::uint32_t>(value.integerOr("frameCount", frames, 0, 0xFFFF)));
  // The id and frame count lead the body, and the nested tags are appended straight after them.
  std::vector<std::uint8_t> bytes = body.take();
  for (const Tag& tag : tags) writeTag(bytes, tag);
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineSprite), std::move(bytes), false});
}

void writeBackground(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  MovieWriter body;
  body.rgb(colorOf(value));
  out.push_back(tagOf(TagCode::SetBackgroundColor, body));
}

// Builds a tag from a code and literal bytes, with no check that the body suits the code.
void writeRaw(const JsonValue& value, EntryContext&, std::vector<Tag>& out) {
  value.allowKeys({"code", "hex", "long"});
  const JsonValue code = value["code"];
  std::uint16_t tagCode = 0;
  if (code.isString()) {
    const auto named = tagCodeOf(code.string());
    if (!named) code.fail("unknown tag name \"" + code.string() + "\"");
    tagCode = *named;
  } else {
    // A number need not belong to a known tag; it only has to fit the code field of a tag header.
    tagCode = static_cast<std::uint16_t>(code.integer(0, kMaxTagCode));
  }
  std::vector<std::uint8_t> body;
  // Without hex the body stays empty.
  if (const auto hex = value.optional("hex")) {
    std::string digits;
    // Only spaces may separate digits; a tab or line break is kept and then refused as a digit.
    for (const char c : hex->string()) {
      if (c != ' ') digits += c;
    }
    // Checked before the loop below, which reads the digits in pairs and would run past the end on
    // an odd count.
    if (digits.size() % 2 != 0) hex->fail("an odd number of hex digits");
    // Positions count the digits without their spaces: in "12 3G" the G is reported at 3.
    const auto digit = [&](std::size_t i) {
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char may hold.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      hex->fail("not a hex digit at " + std::to_string(i));
    };
    // The first digit of a pair is the high half: "4F" gives 4 << 4 | 15, which is 0x4F.
    for (std::size_t i = 0; i < digits.size(); i += 2) body.push_back(static_cast<std::uint8_t>(digit(i) << 4 | digit(i + 1)));
  }
  out.push_back({tagCode, std::move(body), value.booleanOr("long", false)});
}

}  // namespace lmvc
