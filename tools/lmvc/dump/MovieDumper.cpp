/*
 * Prints a movie as text, one entry per tag with its offset, code, name and length, followed by
 * the decoded fields. The header goes out first, then dumpTags walks the tags, gives each body its
 * own bounded reader and picks a decoder from a table by tag code. A sprite's decoder calls
 * dumpTags again for the nested tags, one indent deeper. Decoders share a Timeline, which carries
 * the nesting depth and the stream sound format, so a stream head must come before its blocks.
 * Output is written as decoding goes, so an error leaves the text up to the failing tag.
 */
#include "tools/lmvc/dump/MovieDumper.h"

#include <array>
#include <string>

#include "tools/lmvc/dump/MovieReader.h"
#include "tools/lmvc/dump/RecordText.h"
#include "tools/lmvc/dump/ShapeDump.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/TagCodes.h"

namespace lmvc {
namespace {

// What decoding a timeline's tags carries from one tag to the next.
struct Timeline {
  int depth = 0;                // nesting: sprites indent their tags
  // -1 means no head has been seen yet; each sprite starts its own Timeline and so begins at -1
  // too.
  int streamFormat = -1;        // the stream sound's format, from its head
};

using Decoder = void (*)(MovieReader& in, std::ostream& out, Timeline& timeline);

// Declared ahead because the sprite decoder and the tag walk call each other.
void dumpTags(MovieReader& in, std::ostream& out, int depth);

void fileAttributes(MovieReader& in, std::ostream& out, Timeline&) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", in.u32());
  out << " attributes=" << text;
}

// The three channels are read in separate statements because the operands of | have no fixed
// evaluation order, and one combined expression could swap them. The tag has no alpha, so it is
// set to 0xFF.
void background(MovieReader& in, std::ostream& out, Timeline&) {
  const std::uint32_t red = in.u8();
  const std::uint32_t green = in.u8();
  const std::uint32_t blue = in.u8();
  out << " color=" << colorText(0xFF000000u | red << 16 | green << 8 | blue);
}

void codeBlock(MovieReader& in, std::ostream& out, Timeline&) {
  out << " flags=" << in.u32();
  out << " name=\"" << in.string() << "\"";
  const std::span<const std::uint8_t> block = in.rest();
  // A stub is 24 bytes: four zero bytes, then 20 bytes that are printed in hex. A block of another
  // size or start is shown by its size alone.
  const bool stub = block.size() == 24 && block[0] == 0 && block[1] == 0 && block[2] == 0 && block[3] == 0;
  if (stub) {
    out << " stub=" << hexText(block.subspan(4));
  } else {
    out << " block=" << block.size() << " bytes";
  }
}

void symbolClass(MovieReader& in, std::ostream& out, Timeline&) {
  const std::uint16_t count = in.u16();
  out << " count=" << count;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t id = in.u16();
    out << " " << id << "=" << in.string();
  }
}

void frameLabel(MovieReader& in, std::ostream& out, Timeline&) {
  out << " name=\"" << in.string() << "\"";
  // The anchor byte is optional and no flag announces it; a byte left after the name is what shows
  // it is there.
  if (!in.atEnd()) out << " anchor=" << int{in.u8()};
}

void enableDebugger(MovieReader& in, std::ostream& out, Timeline&) {
  out << " reserved=" << in.u16() << " password=\"" << in.string() << "\"";
}

void scalingGrid(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16() << " grid=" << rectText(in.rect());
}

void placeObject(MovieReader& in, std::ostream& out, Timeline&) {
  // Several reads in one << chain are sound because C++17 evaluates the chain from left to right.
  // Many decoders here rely on this to take fields in file order.
  out << " id=" << in.u16() << " depth=" << in.u16() << " " << matrixText(in.matrix());
  // This form has no flags, so leftover bytes are the only sign of a color transform.
  if (!in.atEnd()) out << " " << colorTransformText(in.colorTransform(false));
}

// Shared by the three flagged forms of the place tag. The tests follow the order of the fields in
// the body, not the order of the bits: the class name (0x0800) is read before the id (0x0002).
// Moving a test would make each later field read from the wrong place.
void placeObjectVersion(MovieReader& in, std::ostream& out, int version) {
  // Version 2 has one flag byte, so the bits from 0x0100 up are zero and the class test below
  // cannot match for it.
  const std::uint32_t flags = version == 2 ? in.u8() : in.u16();
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", flags);
  out << " flags=" << text << " depth=" << in.u16();
  if (flags & 0x0800) out << " class=\"" << in.string() << "\"";
  if (flags & 0x0002) out << " id=" << in.u16();
  if (flags & 0x0004) out << " " << matrixText(in.matrix());
  if (flags & 0x0008) out << " " << colorTransformText(in.colorTransform(true));
  if (flags & 0x0010) out << " ratio=" << in.u16();
  if (flags & 0x0020) out << " name=\"" << in.string() << "\"";
  if (flags & 0x0040) out << " clipDepth=" << in.u16();
  if (version >= 3) {
    if (flags & 0x0100) out << " filters=" << hexText(in.rest());
    if (flags & 0x0200) out << " blend=" << int{in.u8()};
    if (flags & 0x0400) out << " cache=" << int{in.u8()};
    if (flags & 0x2000) out << " visible=" << int{in.u8()};
    if (flags & 0x4000) {
      // Stored as red, green, blue, alpha, but colorText takes alpha in the top byte. Declarators
      // in one declaration are initialized in order, so the reads stay in file order.
      const std::uint32_t red = in.u8(), green = in.u8(), blue = in.u8(), alpha = in.u8();
      out << " background=" << colorText(alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
  if (flags & 0x0080) out << " actions=" << hexText(in.rest());
  if (version == 4 && !in.atEnd()) out << " metadata=" << hexText(in.rest());
}

void placeObject2(MovieReader& in, std::ostream& out, Timeline&) { placeObjectVersion(in, out, 2); }
void placeObject3(MovieReader& in, std::ostream& out, Timeline&) { placeObjectVersion(in, out, 3); }
void placeObject4(MovieReader& in, std::ostream& out, Timeline&) { placeObjectVersion(in, out, 4); }

void removeObject(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16() << " depth=" << in.u16();
}

void removeObject2(MovieReader& in, std::ostream& out, Timeline&) { out << " depth=" << in.u16(); }

void placeBitmap(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16() << " depth=" << in.u16() << " bounds=" << rectText(in.rect());
}

// Sprites inside sprites are no movie's (lmvc writes none); a few levels are dumped, deeper
// nesting is refused before it can exhaust the stack.
constexpr int kMaxSpriteNesting = 8;

// The main timeline has depth 0 and each sprite's tags one more, so tags at depth 8 are still
// printed, but a sprite among them is refused.
void sprite(MovieReader& in, std::ostream& out, Timeline& timeline) {
  if (timeline.depth >= kMaxSpriteNesting) {
    // dumpTags has left the tag's line open; it is closed before the throw so that the error does
    // not run into it.
    out << "\n";
    throw ComposeError("offset " + std::to_string(in.position()) + ": sprites nested deeper than " +
                       std::to_string(kMaxSpriteNesting));
  }
  out << " id=" << in.u16() << " frames=" << in.u16();
  // The sprite ends its own line here, before its nested tags print theirs, which is why dumpTags
  // adds no line end after a sprite.
  out << "\n";
  dumpTags(in, out, timeline.depth + 1);
}

void binaryData(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16() << " reserved=" << in.u32() << " data=" << hexText(in.rest());
}

// A count and as many (id, name) pairs.
void idNameList(MovieReader& in, std::ostream& out) {
  const std::uint16_t count = in.u16();
  out << " count=" << count;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t id = in.u16();
    out << " " << id << "=" << in.string();
  }
}

void exportAssets(MovieReader& in, std::ostream& out, Timeline&) { idNameList(in, out); }

void importAssets(MovieReader& in, std::ostream& out, Timeline&) {
  out << " url=" << in.string();
  idNameList(in, out);
}

void importAssets2(MovieReader& in, std::ostream& out, Timeline&) {
  out << " url=" << in.string();
  const std::uint32_t load = in.u8();
  const std::uint32_t reserved = in.u8();
  out << " load=" << load << " reserved=" << reserved;
  idNameList(in, out);
}

void sceneAndLabels(MovieReader& in, std::ostream& out, Timeline&) {
  // Both lists hold pairs of a variable-length number and a string. The number is read in its own
  // statement before the name.
  const std::uint32_t scenes = in.encodedU32();
  out << " scenes=" << scenes;
  for (std::uint32_t i = 0; i < scenes; ++i) {
    const std::uint32_t frame = in.encodedU32();
    out << " " << frame << ":\"" << in.string() << "\"";
  }
  const std::uint32_t labels = in.encodedU32();
  out << " labels=" << labels;
  for (std::uint32_t i = 0; i < labels; ++i) {
    const std::uint32_t frame = in.encodedU32();
    out << " " << frame << ":\"" << in.string() << "\"";
  }
}

void shape(MovieReader& in, std::ostream& out, int version) {
  out << " id=" << in.u16() << " bounds=" << rectText(in.rect());
  // Only the fourth form has a second rectangle, for the edges, and a flag byte between the bounds
  // and the styles.
  if (version == 4) {
    out << " edges=" << rectText(in.rect());
    out << " flags=" << int{in.u8()};
  }
  dumpShapeWithStyles(in, ShapeForm{version}, out);
}

void shape1(MovieReader& in, std::ostream& out, Timeline&) { shape(in, out, 1); }
void shape2(MovieReader& in, std::ostream& out, Timeline&) { shape(in, out, 2); }
void shape3(MovieReader& in, std::ostream& out, Timeline&) { shape(in, out, 3); }
void shape4(MovieReader& in, std::ostream& out, Timeline&) { shape(in, out, 4); }

// The fields of a sound format byte.
void soundFormat(std::uint8_t format, std::ostream& out) {
  // Two bits select the rate, so the index stays within 0 to 3. For example, 0x2F reads as format
  // 2, rate 44100, 16 bits and 2 channels.
  static const char* const kRates[] = {"5512", "11025", "22050", "44100"};
  out << " format=" << (format >> 4) << " rate=" << kRates[(format >> 2) & 3] << " bits=" << ((format & 2) ? 16 : 8)
      << " channels=" << ((format & 1) ? 2 : 1);
}

void defineSound(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  const std::uint8_t format = in.u8();
  soundFormat(format, out);
  out << " samples=" << in.u32();
  // Only MP3 data, format 2, has a seek value before its frames; for other formats these two bytes
  // already belong to the samples.
  if ((format >> 4) == 2) out << " seek=" << in.s16();
  out << " data=" << in.rest().size() << " bytes";
}

void soundInfo(MovieReader& in, std::ostream& out) {
  const std::uint8_t flags = in.u8();
  // std::hex stays set on the stream, so std::dec must follow or the caller's later numbers would
  // print in hex.
  out << " info=0x" << std::hex << int{flags} << std::dec;
  if (flags & 0x01) out << " in=" << in.u32();
  if (flags & 0x02) out << " out=" << in.u32();
  if (flags & 0x04) out << " loops=" << in.u16();
  // Each envelope point is a 32-bit position and two 16-bit levels, printed as position:left:right
  // with commas between points.
  if (flags & 0x08) {
    const int points = in.u8();
    out << " envelope=";
    for (int i = 0; i < points; ++i) {
      const std::uint32_t position = in.u32();
      const std::uint16_t left = in.u16();
      out << (i ? "," : "") << position << ":" << left << ":" << in.u16();
    }
  }
}

void startSound(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  soundInfo(in, out);
}

void startSound2(MovieReader& in, std::ostream& out, Timeline&) {
  out << " class=\"" << in.string() << "\"";
  soundInfo(in, out);
}

void streamHead(MovieReader& in, std::ostream& out, Timeline& timeline) {
  const std::uint8_t playback = in.u8();
  out << " playback:";
  soundFormat(playback, out);
  const std::uint8_t format = in.u8();
  out << " stream:";
  soundFormat(format, out);
  // Kept for the stream blocks that follow, as they do not state their own format.
  timeline.streamFormat = format >> 4;
  out << " samplesPerFrame=" << in.u16();
  if (timeline.streamFormat == 2) out << " latency=" << in.s16();
}

void streamBlock(MovieReader& in, std::ostream& out, Timeline& timeline) {
  // Without an MP3 head before it, the block is shown as plain data with no sample count or seek
  // value.
  if (timeline.streamFormat == 2) out << " samples=" << in.u16() << " seek=" << in.s16();
  out << " data=" << in.rest().size() << " bytes";
}

void font(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  const std::uint8_t flags = in.u8();
  out << " flags=0x" << std::hex << int{flags} << std::dec << " language=" << int{in.u8()};
  // The name has a length byte in front and no terminator is looked for, so it is read by count.
  const auto name = in.bytes(in.u8());
  out << " name=\"" << std::string(name.begin(), name.end()) << "\"";
  const std::uint16_t glyphs = in.u16();
  out << " glyphs=" << glyphs;
  const bool wideOffsets = flags & 0x08;
  const std::size_t table = in.position();
  std::vector<std::uint32_t> offsets;
  // There is one more offset than there are glyphs; the last one marks the end of the final
  // glyph's shape. The 32-bit counter lets `i <= glyphs` end even when the count is 65535.
  for (std::uint32_t i = 0; i <= glyphs; ++i) offsets.push_back(wideOffsets ? in.u32() : in.u16());
  for (std::uint16_t i = 0; i < glyphs; ++i) {
    // Offsets count from the start of the offset table. A glyph's length is the distance to the
    // next offset, so offsets 10 and 25 give 15 bytes; a falling pair gives 0 rather than wrapping
    // to a huge length.
    MovieReader shape = in.take(offsets[i + 1] < offsets[i] ? 0 : offsets[i + 1] - offsets[i]);
    // Glyphs are read one after another, so each must begin exactly where its offset says; a gap
    // or overlap is an error.
    if (shape.position() != table + offsets[i]) throw ComposeError("offset " + std::to_string(shape.position()) + ": a glyph offset out of order");
    // A glyph has no style lists, so its shape starts directly with the two 4-bit index widths
    // that the records need.
    const int fillBits = static_cast<int>(shape.bits(4));
    const int lineBits = static_cast<int>(shape.bits(4));
    out << "\n    glyph " << i << ":";
    dumpShapeRecords(shape, ShapeForm{0}, fillBits, lineBits, out);
  }
  out << "\n    codes:";
  // Flag 0x04 selects two-byte codes. The conditional expression promotes both types to int, so a
  // one-byte code prints as a number and not as a character.
  for (std::uint16_t i = 0; i < glyphs; ++i) out << " " << ((flags & 0x04) ? in.u16() : in.u8());
  // The layout part is present only with flag 0x80. Advances and bounds hold one entry per glyph
  // with no count of their own, while the kerning pairs have one.
  if (flags & 0x80) {
    out << "\n    ascent=" << in.u16() << " descent=" << in.u16() << " leading=" << in.s16() << "\n    advances:";
    for (std::uint16_t i = 0; i < glyphs; ++i) out << " " << in.s16();
    out << "\n    bounds:";
    for (std::uint16_t i = 0; i < glyphs; ++i) out << " " << rectText(in.rect());
    const std::uint16_t pairs = in.u16();
    out << "\n    kerning=" << pairs;
    for (std::uint16_t i = 0; i < pairs; ++i) {
      const std::uint32_t left = (flags & 0x04) ? in.u16() : in.u8();
      const std::uint32_t right = (flags & 0x04) ? in.u16() : in.u8();
      out << " " << left << "," << right << ":" << in.s16();
    }
  }
}

void embeddedFont(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  out << " flags=0x" << std::hex << int{in.u8()} << std::dec;
  out << " name=\"" << in.string() << "\" data=" << in.rest().size() << " bytes";
}

// The kind of image data at the start of a run: "png", "jpeg", or "data".
const char* imageKind(std::span<const std::uint8_t> data) {
  if (data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return "png";
  // JPEG data may also begin with FF D9, since some movies put an end marker ahead of the real
  // start marker.
  if (data.size() >= 2 && data[0] == 0xFF && (data[1] == 0xD8 || data[1] == 0xD9)) return "jpeg";
  return "data";
}

void lossless(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  const int format = in.u8();
  out << " format=" << format << " width=" << in.u16() << " height=" << in.u16();
  // Formats up to 3 have a color table whose size is stored less one, so a stored 255 prints as
  // 256.
  if (format <= 3) out << " colors=" << int{in.u8()} + 1;
  out << " zlib=" << in.rest().size() << " bytes";
}

void jpeg2(MovieReader& in, std::ostream& out, Timeline&) {
  out << " id=" << in.u16();
  const std::span<const std::uint8_t> data = in.rest();
  out << " image=" << imageKind(data) << " " << data.size() << " bytes";
}

void jpegWithAlpha(MovieReader& in, std::ostream& out, bool deblock) {
  out << " id=" << in.u16();
  // The alpha offset counts from after itself: the deblocking field of the fourth form too.
  const std::uint32_t alphaOffset = in.u32();
  if (deblock && alphaOffset < 2) throw ComposeError("offset " + std::to_string(in.position()) + ": an alpha offset below 2");
  if (deblock) out << " deblock=" << in.u16();
  // The two deblocking bytes are already consumed, so they come off the image length: an offset of
  // 102 leaves 100 image bytes. The check above keeps this subtraction from wrapping. What remains
  // after the image is the alpha data.
  const std::span<const std::uint8_t> data = in.bytes(alphaOffset - (deblock ? 2 : 0));
  out << " image=" << imageKind(data) << " " << data.size() << " bytes alpha=" << in.rest().size() << " bytes";
}

void jpeg3(MovieReader& in, std::ostream& out, Timeline&) { jpegWithAlpha(in, out, false); }
void jpeg4(MovieReader& in, std::ostream& out, Timeline&) { jpegWithAlpha(in, out, true); }

// The fallback for codes without a table row; an empty body, such as that of a show-frame tag,
// adds nothing to the line.
void hexBody(MovieReader& in, std::ostream& out, Timeline&) {
  if (!in.atEnd()) out << " " << hexText(in.rest());
}

struct TagDecoder {
  TagCode code;
  Decoder decode;
};

// To decode another tag, add its function and a row here. Tags with the same layout share a
// decoder, as the two lossless forms and the second and third font forms do. The search takes the
// first row that matches.
constexpr std::array kDecoders = {
    TagDecoder{TagCode::FileAttributes, fileAttributes},
    TagDecoder{TagCode::SetBackgroundColor, background},
    TagDecoder{TagCode::DoABC, codeBlock},
    TagDecoder{TagCode::SymbolClass, symbolClass},
    TagDecoder{TagCode::FrameLabel, frameLabel},
    TagDecoder{TagCode::EnableDebugger2, enableDebugger},
    TagDecoder{TagCode::DefineScalingGrid, scalingGrid},
    TagDecoder{TagCode::PlaceObject, placeObject},
    TagDecoder{TagCode::PlaceObject2, placeObject2},
    TagDecoder{TagCode::PlaceObject3, placeObject3},
    TagDecoder{TagCode::PlaceObject4, placeObject4},
    TagDecoder{TagCode::RemoveObject, removeObject},
    TagDecoder{TagCode::RemoveObject2, removeObject2},
    TagDecoder{TagCode::PlaceBitmap, placeBitmap},
    TagDecoder{TagCode::DefineSprite, sprite},
    TagDecoder{TagCode::DefineBinaryData, binaryData},
    TagDecoder{TagCode::ExportAssets, exportAssets},
    TagDecoder{TagCode::ImportAssets, importAssets},
    TagDecoder{TagCode::ImportAssets2, importAssets2},
    TagDecoder{TagCode::DefineSceneAndFrameLabelData, sceneAndLabels},
    TagDecoder{TagCode::DefineShape, shape1},
    TagDecoder{TagCode::DefineShape2, shape2},
    TagDecoder{TagCode::DefineShape3, shape3},
    TagDecoder{TagCode::DefineShape4, shape4},
    TagDecoder{TagCode::DefineBitsLossless, lossless},
    TagDecoder{TagCode::DefineBitsLossless2, lossless},
    TagDecoder{TagCode::DefineBitsJPEG2, jpeg2},
    TagDecoder{TagCode::DefineBitsJPEG3, jpeg3},
    TagDecoder{TagCode::DefineBitsJPEG4, jpeg4},
    TagDecoder{TagCode::DefineSound, defineSound},
    TagDecoder{TagCode::StartSound, startSound},
    TagDecoder{TagCode::StartSound2, startSound2},
    TagDecoder{TagCode::SoundStreamHead, streamHead},
    TagDecoder{TagCode::SoundStreamHead2, streamHead},
    TagDecoder{TagCode::SoundStreamBlock, streamBlock},
    TagDecoder{TagCode::DefineFont2, font},
    TagDecoder{TagCode::DefineFont3, font},
    TagDecoder{TagCode::DefineFont4, embeddedFont},
};

Decoder decoderOf(std::uint16_t code) {
  for (const TagDecoder& decoder : kDecoders) {
    if (static_cast<std::uint16_t>(decoder.code) == code) return decoder.decode;
  }
  return hexBody;
}

void dumpTags(MovieReader& in, std::ostream& out, int depth) {
  // Only the depth is given, so the stream format keeps its -1 default and a sprite's sound head
  // does not affect the timeline around it.
  Timeline timeline{depth};
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  while (!in.atEnd()) {
    const std::size_t start = in.position();
    // The code is in the upper 10 bits and the length in the lower 6: 0x0243 is code 9 with 3
    // bytes. A length of 0x3F means that the real one follows in 32 bits.
    const std::uint16_t word = in.u16();
    const std::uint16_t code = word >> 6;
    std::uint32_t length = word & 0x3F;
    if (length == 0x3F) length = in.u32();
    out << indent << "@" << start << " " << code << " " << tagName(code) << " " << length;
    // Checked after the tag's header is printed, so the last line of a failed dump shows the tag
    // at fault.
    if (length > in.remaining()) {
      out << "\n";
      throw ComposeError("offset " + std::to_string(start) + ": the tag's " + std::to_string(length) +
                         " bytes run past the end at " + std::to_string(in.end()));
    }
    // The body reader covers just this tag and `in` has already moved past it, so a decoder that
    // stops early cannot shift the tags that follow.
    MovieReader body = in.take(length);
    const Decoder decode = decoderOf(code);
    decode(body, out, timeline);
    if (decode != sprite) {
      // Bytes the decoder did not consume are printed, so unexpected trailing data stays visible.
      if (!body.atEnd()) out << " rest=" << hexText(body.rest());
      out << "\n";
    }
  }
}

}  // namespace

void dumpMovie(std::span<const std::uint8_t> file, std::ostream& out) {
  const std::vector<std::uint8_t> movie = decompressMovie(file);
  // Reading starts at offset 0, so the offsets printed for tags count from the start of the
  // decompressed movie, not of a compressed input file.
  MovieReader in(movie, 0, movie.size());
  const std::span<const std::uint8_t> signature = in.bytes(3);
  // The first letter comes from the input as given, because in this format it tells the
  // compression; the other two come from the decompressed bytes.
  out << static_cast<char>(file[0]) << signature[1] << signature[2];
  out << " version " << int{in.u8()};
  const std::uint32_t declared = in.u32();
  out << " length " << declared;
  // The actual size is added only when it differs from the length the header declares.
  if (declared != movie.size()) out << " (file " << movie.size() << ")";
  const Rect frame = in.rect();
  const std::uint16_t rate = in.u16();
  // The rate is 8.8 fixed point: 0x1800 is 6144, and 6144 / 256 prints as 24.
  out << " frame " << rectText(frame) << " rate " << rate / 256.0 << " frames " << in.u16() << "\n";
  dumpTags(in, out, 0);
}

}  // namespace lmvc
