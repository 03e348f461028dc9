// Button entries: DefineButton (form 1) and DefineButton2 (form 2) characters with their state
// records, condition actions, sounds (DefineButtonSound) and, for form 1, colour transforms
// (DefineButtonCxform).

#include <array>
#include <span>
#include <string_view>

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/RecordValues.h"

namespace lmvc {
namespace {

struct NamedBit {
  std::string_view name;
  std::uint32_t bit;
};

// The states a record is shown in.
constexpr std::array kButtonStates = {
    NamedBit{"up", 0x01}, NamedBit{"over", 0x02}, NamedBit{"down", 0x04}, NamedBit{"hit", 0x08}};

// The pointer transitions a condition action runs on, in the order of their condition bits.
constexpr std::array kButtonConditions = {
    NamedBit{"idleToOverUp", 0x001},      NamedBit{"overUpToIdle", 0x002},    NamedBit{"overUpToOverDown", 0x004},
    NamedBit{"overDownToOverUp", 0x008},  NamedBit{"overDownToOutDown", 0x010}, NamedBit{"outDownToOverDown", 0x020},
    NamedBit{"outDownToIdle", 0x040},     NamedBit{"idleToOverDown", 0x080},  NamedBit{"overDownToIdle", 0x100},
};

// The four sounds of a button, in the order of the sound tag.
constexpr std::array<std::string_view, 4> kButtonSoundKeys = {"overUpToIdle", "idleToOverUp", "overUpToOverDown",
                                                              "overDownToOverUp"};

// ORs together the bit of each name in the list, so a repeated name changes nothing and an empty
// list gives 0; the callers decide whether 0 is acceptable. With kButtonStates, ["up", "hit"]
// gives 0x01 | 0x08 = 0x09.
std::uint32_t bitsOf(const JsonValue& names, std::span<const NamedBit> table, std::string_view what) {
  std::uint32_t bits = 0;
  for (const JsonValue& item : names.items()) {
    const std::string name = item.string();
    bool known = false;
    for (const NamedBit& entry : table) {
      if (entry.name == name) {
        bits |= entry.bit;
        known = true;
      }
    }
    // A name that is not in the table stops the entry, so a misspelt state or transition is not
    // silently dropped.
    if (!known) item.fail("unknown " + std::string(what) + " \"" + name + "\"");
  }
  return bits;
}

void writeButtonRecord(const JsonValue& record, bool form2, MovieWriter& body) {
  record.allowKeys({"states", "id", "depth", "matrix", "cxform", "blend"});
  std::uint32_t flags = bitsOf(record["states"], kButtonStates, "button state");
  // The blend bit belongs to the flags byte that opens the record, while the blend value itself is
  // the record's last byte. A record with "up" and a blend starts with 0x01 | 0x20 = 0x21.
  if (record.has("blend")) {
    if (!form2) record.fail("only form 2 records carry a blend mode");
    flags |= 0x20;
  }
  // writeButton closes the record list with a zero byte where the next record's flags would stand,
  // so a record opening with 0 would end the list early.
  if (flags == 0) record.fail("a record shows in at least one state");
  body.u8(flags);
  body.u16(static_cast<std::uint32_t>(record["id"].integer(0, 0xFFFF)));
  body.u16(static_cast<std::uint32_t>(record["depth"].integer(0, 0xFFFF)));
  body.matrix(record.has("matrix") ? matrixOf(record["matrix"]) : Matrix{});
  // A form 2 record has a colour transform in every case: without "cxform" the default one,
  // carrying neither pair, is written instead of leaving the field out.
  if (form2) body.colorTransform(record.has("cxform") ? colorTransformOf(record["cxform"]) : ColorTransform{}, true);
  if (!form2 && record.has("cxform")) record.fail("form 1 records take their colour transforms from \"cxforms\"");
  if (flags & 0x20) body.u8(static_cast<std::uint32_t>(record["blend"].integer(0, 255)));
}

// Each record is five bytes: two of size, two of conditions and one for the empty action list. The
// size is thus the distance to the next record; two actions get the sizes 5 and 0.
void writeConditionActions(const JsonValue& actions, MovieWriter& body) {
  const std::vector<JsonValue> items = actions.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].allowKeys({"on", "key"});
    std::uint32_t conditions = bitsOf(items[i]["on"], kButtonConditions, "button transition");
    // The key takes bits 9 to 15, just above the nine transition bits, and its limit of 127 keeps
    // the sum within 16 bits. "idleToOverUp" with key 13 gives 0x001 | 0x1A00 = 0x1A01.
    conditions |= static_cast<std::uint32_t>(items[i].integerOr("key", 0, 0, 127)) << 9;
    // Size (0 for the last record), conditions, and an empty action list.
    body.u16(i + 1 < items.size() ? 5 : 0);
    body.u16(conditions);
    body.u8(0);
  }
}

}  // namespace

void writeButton(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "form", "trackAsMenu", "records", "actions", "sounds", "cxforms"});
  const int form = static_cast<int>(value.integerOr("form", 2, 1, 2));
  const std::uint16_t id = context.defineId(value);
  MovieWriter body;
  body.u16(id);
  // The records get their own buffer because form 2 writes the action offset, which depends on
  // their total size, ahead of them.
  MovieWriter records;
  for (const JsonValue& record : value["records"].items()) writeButtonRecord(record, form == 2, records);
  records.u8(0);
  if (form == 2) {
    body.u8(value.booleanOr("trackAsMenu", false) ? 1 : 0);
    // An empty "actions" list counts as none and gives offset 0. Otherwise the offset covers its
    // own two bytes and the records with their closing zero: 20 bytes of records give 22.
    const bool hasActions = value.has("actions") && !value["actions"].items().empty();
    // The action offset counts from its own field to the first condition action.
    body.u16(hasActions ? static_cast<std::uint32_t>(records.size() + 2) : 0);
    body.bytes(records.take());
    if (hasActions) writeConditionActions(value["actions"], body);
    out.push_back({static_cast<std::uint16_t>(TagCode::DefineButton2), body.take(), false});
  } else {
    if (value.has("trackAsMenu") || value.has("actions")) value.fail("form 1 buttons have no menu flag or conditions");
    body.bytes(records.take());
    body.u8(0);  // an empty action list, run on release
    out.push_back({static_cast<std::uint16_t>(TagCode::DefineButton), body.take(), false});
  }
  if (const auto sounds = value.optional("sounds")) {
    sounds->allowKeys({kButtonSoundKeys[0], kButtonSoundKeys[1], kButtonSoundKeys[2], kButtonSoundKeys[3]});
    MovieWriter sound;
    sound.u16(id);
    for (const std::string_view key : kButtonSoundKeys) {
      const auto entry = sounds->optional(key);
      if (!entry) {
        // A missing sound still takes its slot, as a zero id with no sound info after it, so that
        // the later sounds keep their places. A sound that is given therefore needs an id of at
        // least 1.
        sound.u16(0);
        continue;
      }
      entry->allowKeys({"id", "info"});
      sound.u16(static_cast<std::uint32_t>((*entry)["id"].integer(1, 0xFFFF)));
      writeSoundInfo(sound, entry->optional("info"));
    }
    out.push_back({static_cast<std::uint16_t>(TagCode::DefineButtonSound), sound.take(), false});
  }
  // Form 1 transforms go into a separate tag under the button's id, in list order and without
  // alpha.
  if (const auto cxforms = value.optional("cxforms")) {
    if (form == 2) cxforms->fail("form 2 records carry their own colour transforms");
    MovieWriter cx;
    cx.u16(id);
    for (const JsonValue& transform : cxforms->items()) cx.colorTransform(colorTransformOf(transform), false);
    out.push_back({static_cast<std::uint16_t>(TagCode::DefineButtonCxform), cx.take(), false});
  }
}

}  // namespace lmvc
