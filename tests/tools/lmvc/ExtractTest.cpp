// `lmvc --extract`: a character's bytes come back as the file it was made from.

#include <gtest/gtest.h>

#include "tests/tools/lmvc/LmvcCommand.h"

namespace lmvc::testing {
namespace {

TEST(Extract, CharactersComeBackAsTheirFiles) {
  const ScratchFolder folder("extract");
  // beep.raw holds the samples of beep.wav without the header, which is what extracting the sound
  // should give. The commands are chained, so a failure in one of them stops the test here.
  ASSERT_EQ(runIn(folder, "convert -size 2x2 xc:'#204060' pic.png && sox -V1 -n -r 11025 -c 1 -b 16 beep.wav synth 0.1 sine 800 && "
                          "sox beep.wav -t raw beep.raw && printf 'abc' > data.bin && mkdir out").status, 0);
  // The movie is LZMA-compressed, which needs version 13, so extraction has to unpack it first.
  // The same PNG is stored in two forms; the jpeg4 one has extra fields before the file that must
  // not reach the output.
  writeText(folder / "movie.json", R"({"version": 13, "compress": "lzma", "frames": [[
      {"bitmap": {"id": 1, "file": "pic.png", "form": "image"}},
      {"bitmap": {"id": 2, "file": "pic.png", "form": "jpeg4"}},
      {"sound": {"id": 3, "file": "beep.wav"}},
      {"binary": {"id": 4, "file": "data.bin"}},
      {"shape": {"id": 5, "fills": [{"color": "FF0000"}], "paths": [{"d": "M0 0 H5 V5 Z", "fill0": 1}]}}]]})");
  ASSERT_EQ(lmvc(folder, "--manifest movie.json -o m.lmv").status, 0);
  struct Case {
    const char* id;
    const char* written;
    const char* source;  // the file whose bytes it holds; none for a whole tag body
  };
  const Case cases[] = {
      {"1", "out/1.png", "pic.png"}, {"2", "out/2.png", "pic.png"}, {"3", "out/3.pcm", "beep.raw"},
      {"4", "out/4.bin", "data.bin"}, {"5", "out/5.tag", nullptr},
  };
  for (const Case& c : cases) {
    const CommandResult result = lmvc(folder, std::string("--extract ") + c.id + " out m.lmv");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(c.written) + "\n");
    // The shape has no source file, so its output is checked by size against the dump after the
    // loop.
    if (c.source) {
      EXPECT_EQ(readBytes(folder / c.written), readBytes(folder / c.source)) << c.id;
    }
  }
  // A shape comes back as its whole tag body.
  const std::string dump = lmvc(folder, "--dump m.lmv").out;
  // Relies on the loop having written out/5.tag: its size must equal the body length that the dump
  // lists.
  EXPECT_NE(dump.find(" 32 DefineShape3 " + std::to_string(readBytes(folder / "out/5.tag").size()) + " id=5 "), std::string::npos) << dump;
  // The manifest defines ids 1 to 5, so 9 must be refused with an error naming it.
  const CommandResult missing = lmvc(folder, "--extract 9 out m.lmv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "lmvc: the movie defines no character 9\n");
}

}  // namespace
}  // namespace lmvc::testing
