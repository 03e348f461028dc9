// Each manifest entry kind written by lmvc and read back by its dumper: the dump line gives back
// the entry's values. Bad entries name the manifest and the JSON path.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/tools/lmvc/LmvcCommand.h"
#include "tools/lmvc/dump/MovieDumper.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc::testing {
namespace {

// The dump of the movie of `manifest`, without its header line.
std::string tagLines(const std::filesystem::path& folder, const std::string& manifest) {
  // Each call overwrites the same movie.json, so a folder can serve many cases in turn.
  writeText(folder / "movie.json", manifest);
  ManifestMovie composed = composeManifestMovie({folder / "movie.json", {}, false});
  std::ostringstream dump;
  // Compression follows the manifest, and a manifest that names none gives a plain movie. The
  // dumper thus reads the movie in the form the manifest asks for.
  dumpMovie(compressMovie(serialize(composed.movie), composed.compression.value_or(Compression::None)), dump);
  const std::string text = dump.str();
  // The header line varies with the movie's length and would have to be spelled out in each case.
  // If the dump had no newline, npos + 1 is 0 and the whole text would be kept.
  return text.substr(text.find('\n') + 1);
}

// The dump of one entry in a movie of one frame, without attributes or End: the entry's tags
// (offsets from 21 on, after the 550x400 header) and the show-frame.
std::string entryLines(const std::filesystem::path& folder, const std::string& entry) {
  // The entry is spliced in as JSON text, so it must be a complete object. Turning off attributes
  // and End leaves its tags first in the movie. They start at 21 because the signature, version
  // and length take 8 bytes, the frame rectangle 9 (5 bits and four 15-bit fields), and the rate
  // and frame count 4.
  return tagLines(folder, R"({"attributes": false, "end": false, "frames": [[)" + entry + "]]}");
}

// `entry` is JSON and `lines` the dump text without its last newline, which the loop adds.
struct EntryCase {
  const char* entry;
  const char* lines;  // the entry's dump lines; the show-frame line follows
};

TEST(ManifestEntries, RoundTripThroughTheDump) {
  const ScratchFolder folder("entries");
  // None of these bytes is zero; a NUL would end the literal early when it becomes a std::string.
  writeText(folder / "data.bin", "\x01\x02\x03");
  // A line is the offset, tag code, name, body length and fields: "intro" and its NUL make 6
  // bytes. Coordinates are in twips, 20 to a pixel, so x 10 becomes 200. Matrix scales are 16.16
  // (0.5 is 32768), and colour multipliers, miter and focal are 8.8 (0.5 is 128, 2.5 is 640).
  // Shape bounds grow by half the line width. An edge of -140000 needs three parts, since half of
  // it still exceeds the 17-bit limit of -65536.
  const EntryCase cases[] = {
      {R"({"label": "intro"})", "@21 43 FrameLabel 6 name=\"intro\""},
      {R"({"background": "102030"})", "@21 9 SetBackgroundColor 3 color=#102030FF"},
      {R"({"remove": {"depth": 7}})", "@21 28 RemoveObject2 2 depth=7"},
      {R"({"remove": {"depth": 7, "id": 3}})", "@21 5 RemoveObject 4 id=3 depth=7"},
      {R"({"place": {"form": 1, "id": 2, "depth": 1, "matrix": {"x": 10, "y": -5}}})",
       "@21 4 PlaceObject 8 id=2 depth=1 matrix(65536,65536,0,0,200,-100)"},
      {R"({"place": {"id": 2, "depth": 3}})", "@21 26 PlaceObject2 5 flags=0x0002 depth=3 id=2"},
      {R"({"place": {"depth": 3, "move": true, "ratio": 9, "name": "a", "clipDepth": 4}})",
       "@21 26 PlaceObject2 9 flags=0x0071 depth=3 ratio=9 name=\"a\" clipDepth=4"},
      {R"({"place": {"form": 2, "depth": 1, "id": 1, "matrix": {"scaleX": 2, "scaleY": 0.5, "skew0": -0.25, "skew1": 0.25}, "cxform": {"multiply": [1, 1, 1, 0.5], "add": [-255, 0, 0, 0]}}})",
       "@21 26 PlaceObject2 27 flags=0x000e depth=1 id=1 matrix(131072,32768,-16384,16384,0,0) "
       "cxform(*256,256,256,128 +-255,0,0,0)"},
      {R"({"place": {"form": 3, "depth": 2, "className": "demo.Ball", "blend": 3, "cache": true, "visible": false, "background": "FF000080"}})",
       "@21 70 PlaceObject3 21 flags=0x6e00 depth=2 class=\"demo.Ball\" blend=3 cache=1 visible=0 background=#FF000080"},
      {R"({"place": {"form": 4, "depth": 2, "id": 5}})", "@21 94 PlaceObject4 6 flags=0x0002 depth=2 id=5"},
      {R"({"placeBitmap": {"id": 1, "depth": 1, "bounds": [0, 1, 0, 1]}})",
       "@21 85 PlaceBitmap 13 id=1 depth=1 bounds=[0,20,0,20]"},
      {R"({"symbols": {"0": "demo.Main", "4": "demo.Ball"}})",
       "@21 76 SymbolClass 26 count=2 0=demo.Main 4=demo.Ball"},
      {R"({"export": {"4": "ball"}})", "@21 56 ExportAssets 9 count=1 4=ball"},
      {R"({"scenes": {"scenes": [[0, "A"], [200, "B"]], "labels": [[3, "x"]]}})",
       "@21 86 DefineSceneAndFrameLabelData 12 scenes=2 0:\"A\" 200:\"B\" labels=1 3:\"x\""},
      {R"({"binary": {"id": 9, "file": "data.bin"}})",
       "@21 87 DefineBinaryData 9 id=9 reserved=0 data=010203"},
      {R"({"binary": {"id": 9, "text": "hi"}})", "@21 87 DefineBinaryData 8 id=9 reserved=0 data=6869"},
      {R"({"debugger": {"password": "4c7fa1"}})", "@21 64 EnableDebugger2 9 reserved=0 password=\"4c7fa1\""},
      {R"({"scalingGrid": {"id": 3, "rect": [10, 90, 5, 55]}})", "@21 78 DefineScalingGrid 11 id=3 grid=[200,1800,100,1100]"},
      {R"({"raw": {"code": 300, "hex": "de ad"}})", "@21 300 Unknown 2 dead"},
      {R"({"raw": {"code": "ShowFrame", "long": true}})", "@21 1 ShowFrame 0"},
      {R"({"shape": {"id": 1, "form": 1, "fills": [{"color": "FF0000"}], "lines": [{"width": 1, "color": "000000"}],
                     "paths": [{"d": "M0 0 H10 V10 L0 10 Z", "fill1": 1, "line": 1}]}})",
       "@21 2 DefineShape 34 id=1 bounds=[-10,210,-10,210]\n"
       "    fill 1: solid #FF0000FF\n"
       "    line 1: width=20 #000000FF\n"
       "    records: M0,0 fill1=1 line=1 L200,0 L0,200 L-200,0 L0,-200 end"},
      {R"({"shape": {"id": 2, "form": 2, "fills": [{"gradient": "linear", "stops": [[0, "000000"], [255, "FFFFFF"]]}],
                     "paths": [{"d": "m1 1 q4 -4 8 0 z", "fill0": 1}]}})",
       "@21 22 DefineShape2 36 id=2 bounds=[20,180,-60,20]\n"
       "    fill 1: linear matrix(65536,65536,0,0,0,0) spread=0 interpolation=0 stops=0:#000000FF,255:#FFFFFFFF\n"
       "    records: M20,20 fill0=1 Q80,-80,80,80 L-160,0 end"},
      {R"({"shape": {"id": 3, "form": 3, "fills": [{"gradient": "focal", "stops": [[0, "FF000080"]], "spread": "reflect",
                     "interpolation": "linear", "focal": -0.5}, {"bitmap": 5, "repeat": false, "smooth": false, "matrix": {"scaleX": 20, "scaleY": 20}}],
                     "paths": [{"d": "M0 0 L1 1", "fill0": 2, "fill1": 1}]}})",
       "@21 32 DefineShape3 39 id=3 bounds=[0,20,0,20]\n"
       "    fill 1: focal matrix(65536,65536,0,0,0,0) spread=1 interpolation=1 stops=0:#FF000080 focal=-128\n"
       "    fill 2: bitmap type=0x43 id=5 matrix(1310720,1310720,0,0,0,0)\n"
       "    records: M0,0 fill0=2 fill1=1 L20,20 end"},
      // A later path writes only the styles that change; its absent ones return to 0.
      {R"({"shape": {"id": 5, "form": 2, "fills": [{"color": "FF0000"}], "lines": [{"width": 1, "color": "000000"}],
                     "paths": [{"d": "M0 0 H1", "fill0": 1, "line": 1}, {"d": "M0 0 V1", "line": 1}]}})",
       "@21 22 DefineShape2 31 id=5 bounds=[-10,30,-10,30]\n"
       "    fill 1: solid #FF0000FF\n"
       "    line 1: width=20 #000000FF\n"
       "    records: M0,0 fill0=1 line=1 L20,0 M0,0 fill0=0 L0,20 end"},
      // Edges beyond the 17-bit fields are split; a miter line with a fill in the fourth form.
      {R"({"shape": {"id": 4, "form": 4, "nonZero": true, "lines": [{"width": 4, "join": "miter", "miter": 2.5,
                     "endCap": "square", "fill": {"color": "00FF00"}}], "paths": [{"d": "M0 0 L4000 3000 M0 0 H-7000", "line": 1}]}})",
       "@21 83 DefineShape4 63 id=4 bounds=[-140040,80040,-40,60040] edges=[-140000,80000,0,60000] flags=5\n"
       "    line 1: width=80 flags=0x228 miter=640 fill solid #00FF00FF\n"
       "    records: M0,0 line=1 L40000,30000 L40000,30000 M0,0 L-46666,0 L-46667,0 L-46667,0 end"},
      {R"({"sprite": {"id": 6, "frames": [[{"place": {"id": 2, "depth": 1}}], []]}})",
       "@21 39 DefineSprite 17 id=6 frames=2\n"
       "  @27 26 PlaceObject2 5 flags=0x0002 depth=1 id=2\n"
       "  @34 1 ShowFrame 0\n"
       "  @36 1 ShowFrame 0\n"
       "  @38 0 End 0"},
  };
  for (const EntryCase& c : cases) {
    const std::string lines = entryLines(folder, c.entry);
    const std::string expected = std::string(c.lines) + "\n";
    // Only the start is compared, because the frame's own ShowFrame follows at an offset that
    // depends on the entry's size.
    EXPECT_EQ(lines.substr(0, expected.size()), expected) << c.entry;
    // The search starts after the entry's lines. The raw ShowFrame entry and the sprite print such
    // a line themselves, and it must not be taken for the frame's. If the dump is shorter than
    // expected, find returns npos and the check fails without an exception.
    EXPECT_NE(lines.find(" 1 ShowFrame 0\n", expected.size()), std::string::npos) << c.entry << "\n" << lines;
  }
}

// A binary entry of "movie" holds the bytes of the other manifest's movie as lmvc writes it (compressed
// as that manifest says), and its code tags follow the embedding movie's stub setting.
TEST(ManifestEntries, BinaryMovieHoldsTheEmbeddedManifestsMovie) {
  const ScratchFolder folder("embedded");
  // The inner manifest differs from the outer in version and compression, so settings that leaked
  // from one movie to the other would change the bytes.
  writeText(folder / "inner.json", R"({"version": 20, "compress": "zlib", "frames": [[{"label": "inside"}]]})");
  writeText(folder / "outer.json", R"({"attributes": false, "end": false,
                                       "frames": [[{"binary": {"id": 3, "movie": "inner.json"}}]]})");
  const ManifestMovie inner = composeManifestMovie({folder / "inner.json", {}, false});
  // Zlib repeats the inner manifest's "compress" value; the two must be changed together.
  const std::vector<std::uint8_t> expected = compressMovie(serialize(inner.movie), Compression::Zlib);
  const ManifestMovie outer = composeManifestMovie({folder / "outer.json", {}, false});
  ASSERT_FALSE(outer.movie.tags.empty());
  // The outer manifest turns attributes off, so the binary entry's tag comes first. The reference
  // points into `outer`, which has to stay alive.
  const Tag& binary = outer.movie.tags.front();
  EXPECT_EQ(binary.code, static_cast<std::uint16_t>(TagCode::DefineBinaryData));
  // The character id (2 bytes) and the reserved word (4 bytes) come before the bytes.
  ASSERT_EQ(binary.body.size(), expected.size() + 6);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), binary.body.begin() + 6));
  // A zlib movie begins with CWS and a plain one with FWS; the outer manifest asks for no
  // compression.
  EXPECT_EQ(binary.body[6], 'C') << "the embedded movie keeps its own compression";
}

TEST(ManifestHeader, FieldsAttributesAndOverrides) {
  const ScratchFolder folder("header");
  struct Case {
    const char* manifest;
    const char* dump;  // the whole dump
  };
  // In the first movie the tags take 6, 5, 2, 2 and 2 bytes after the 21 of the header, which
  // gives the length 38. The second has the header and one 6-byte tag, 27 bytes, while its header
  // claims 99 bytes and 7 frames because the manifest overrides both. What it leaves out shows the
  // defaults: version 10, 550x400 pixels and 24 frames a second.
  const Case cases[] = {
      {R"({"version": 13, "size": [100, 50], "fps": 12.5, "attributes": {"scriptVersion3": true, "useNetwork": true},
           "background": "000000", "frames": [[], []]})",
       "FWS version 13 length 38 frame [0,2000,0,1000] rate 12.5 frames 2\n"
       "@21 69 FileAttributes 4 attributes=0x00000009\n"
       "@27 9 SetBackgroundColor 3 color=#000000FF\n"
       "@32 1 ShowFrame 0\n@34 1 ShowFrame 0\n@36 0 End 0\n"},
      {R"({"attributes": 0, "frameCount": 7, "declaredLength": 99, "end": false, "compress": "zlib"})",
       "CWS version 10 length 99 (file 27) frame [0,11000,0,8000] rate 24 frames 7\n"
       "@21 69 FileAttributes 4 attributes=0x00000000\n"},
  };
  for (const Case& c : cases) {
    writeText(folder / "movie.json", c.manifest);
    ManifestMovie composed = composeManifestMovie({folder / "movie.json", {}, false});
    std::ostringstream dump;
    const std::vector<std::uint8_t> movie = serialize(composed.movie);
    // Without a compression the serialized bytes are already the final movie, so the dump is
    // compared as it stands.
    if (!composed.compression) {
      dumpMovie(movie, dump);
      EXPECT_EQ(dump.str(), c.dump);
      continue;
    }
    // A declared length that is not the movie's cannot be compressed and read back; the
    // uncompressed movie shows the override.
    dumpMovie(movie, dump);
    std::string expected = c.dump;
    // The table gives the signature of the compressed movie, CWS. What is dumped here is
    // uncompressed and begins with FWS; the rest of the text is the same.
    expected[0] = 'F';
    EXPECT_EQ(dump.str(), expected);
  }
}

TEST(ManifestHeader, TruncatedMoviesDumpUpToTheCut) {
  const ScratchFolder folder("truncate");
  // The header ends at 21 and the attributes tag at 27. The label's tag has a 2-byte header and a
  // body of 19 bytes, 18 characters and the NUL, so it would end at 48. The cut at 30 leaves it
  // one byte of its body.
  writeText(folder / "movie.json", R"({"truncate": 30, "frames": [[{"label": "a long frame label"}]]})");
  ManifestMovie composed = composeManifestMovie({folder / "movie.json", {}, false});
  const std::vector<std::uint8_t> movie = serialize(composed.movie);
  ASSERT_EQ(movie.size(), 30u);
  // Declared outside the try block so that what was written before the exception can still be
  // checked below.
  std::ostringstream dump;
  try {
    dumpMovie(movie, dump);
    // FAIL records a fatal failure and returns from the test; it is not an exception that the
    // handler below could catch.
    FAIL() << "a cut movie dumps without an error";
  } catch (const ComposeError& error) {
    EXPECT_EQ(std::string(error.what()), "offset 27: the tag's 19 bytes run past the end at 30");
  }
  // The line has the tag's offset, name and length but no name field: it is written before the
  // body is found to be cut.
  EXPECT_NE(dump.str().find("@27 43 FrameLabel 19\n"), std::string::npos) << dump.str();
}

TEST(ManifestErrors, NameTheFileAndTheJsonPath) {
  const ScratchFolder folder("errors");
  struct Case {
    const char* manifest;
    const char* message;  // after "FOLDER/movie.json: "
  };
  // Paths count frames and then entries from 0, so frames[1][0] is the first entry of the second
  // frame. Tag codes end at 1023 because they have ten bits. In the last case the far point is
  // 53687090 x 20 = 1073741800 twips, just inside the signed 31-bit limit of 1073741823; half the
  // line width adds 100 and passes it. An empty message marks the LZMA case, which is checked
  // differently.
  const Case cases[] = {
      {R"({"frames": [[{"place": {"id": 70000, "depth": 1}}]]})", "frames[0][0].place.id: expected an integer 0..65535, not 70000"},
      {R"({"frames": [[], [{"label": 5}]]})", "frames[1][0].label: expected a text"},
      {R"({"frames": [[{"jump": {}}]]})", "frames[0][0]: unknown entry kind \"jump\""},
      {R"({"frames": [[{"place": {"depth": 1, "colour": "FF0000"}}]]})", "frames[0][0].place: unknown key \"colour\""},
      {R"({"frames": [[{"binary": {"id": 1, "file": "none.bin"}}]]})", "frames[0][0].binary.file: cannot read"},
      {R"({"frames": [[{"binary": {"id": 1, "text": ""}}, {"binary": {"id": 1, "text": ""}}]]})",
       "frames[0][1].binary.id: character id 1 is defined twice"},
      {R"({"frames": [[{"place": {"form": 2, "depth": 1, "blend": 2}}]]})",
       "frames[0][0].place: form 2 places carry no blend"},
      {R"({"frames": [[{"place": {"depth": 1, "matrix": {"x": 2e9}}}]]})", "frames[0][0].place.matrix.x: coordinate"},
      {R"({"frames": [[{"label": "a\u0000b"}]]})", "frames[0][0].label: a text holds a NUL character"},
      {R"({"frames": [[{"raw": {"code": 1024}}]]})", "frames[0][0].raw.code: expected an integer 0..1023"},
      {R"({"fps": 0})", "fps: frame rate"},
      {R"({"compress": "lzma"})", ""},
      {R"({"size": [1, 2, 3]})", "size: expected [width, height]"},
      {R"({"frames": [[{"code": {"sources": ["Missing.ls"]}}]]})", "frames[0][0].code: "},
      {"{\"frames\": [", "not JSON"},
      {R"({"frames": [[{"binary": {"id": 1, "text": "", "movie": "movie.json"}}]]})",
       "frames[0][0].binary: a binary entry has one of \"file\", \"text\" or \"movie\""},
      {R"({"frames": [[{"binary": {"id": 1, "movie": "movie.json"}}]]})", "the manifest embeds itself"},
      // Points inside 31 bits that half the widest line takes past them.
      {R"({"frames": [[{"morph": {"id": 1, "lines": [{"start": {"width": 10, "color": "000000FF"},)"
       R"( "end": {"width": 10, "color": "000000FF"}}], "paths": [{"d": "M53687000 0 H53687090 V10 Z",)"
       R"( "end": "M53687000 0 H53687090 V10 Z", "line": 1}]}}]]})",
       "frames[0][0].morph: the shape's bounds do not fit 31 bits"},
  };
  for (const Case& c : cases) {
    // The name matters: two cases refer to movie.json as their own embedded movie.
    writeText(folder / "movie.json", c.manifest);
    try {
      // All three stages are inside the try block, since an error may come from composing,
      // serializing or compressing. An exception of another type is not caught and fails the test.
      ManifestMovie composed = composeManifestMovie({folder / "movie.json", {}, false});
      const std::vector<std::uint8_t> movie = serialize(composed.movie);
      static_cast<void>(compressMovie(movie, composed.compression.value_or(Compression::None)));
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.manifest;
    } catch (const ComposeError& error) {
      const std::string text = error.what();
      // This manifest names no version and so gets 10, too low for LZMA. Only the reason is looked
      // for, not the file and JSON path.
      if (std::string(c.message).empty()) {
        EXPECT_NE(text.find("LZMA compression needs version 13"), std::string::npos) << text;
        continue;
      }
      const std::string prefix = (folder / "movie.json").string() + ": " + c.message;
      // The message is compared from its first character, so the manifest's path and the JSON path
      // must come first. Text after the prefix is free, which lets a case give only the beginning,
      // such as "cannot read".
      EXPECT_EQ(text.substr(0, prefix.size()), prefix) << c.manifest;
      // A file named by the entry is named too.
      if (std::string(c.manifest).find("Missing.ls") != std::string::npos) {
        EXPECT_NE(text.find("Missing.ls: cannot read the file"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace lmvc::testing
