// lmvc's source mode as a command: the one-frame movie of a script, its compressed forms checked
// with python3's own zlib and lzma modules, the stub of --stubs, and errors.

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <algorithm>
#include <sstream>

#include "tests/tools/lmvc/LmvcCommand.h"

namespace lmvc::testing {
namespace {

// The class sits in a package so that the tests can tell two names apart: the code tag is named
// "Main", while the symbol table needs the qualified demo.Main.
constexpr const char* kMain =
    "package demo {\n"
    "  public class Main {\n"
    "    public function Main() { trace(\"made\"); }\n"
    "  }\n"
    "}\n";

// Python's zlib and lzma modules turn a compressed movie back into the uncompressed form: the
// "FWS" signature and header, then the decompressed body.
constexpr const char* kPythonDecompress = R"(import sys, zlib, lzma, struct
data = open(sys.argv[1], 'rb').read()
body = data[8:]
if data[:1] == b'C':
    d = zlib.decompressobj(); out = d.decompress(body)
    assert d.eof
elif data[:1] == b'Z':
    packed, props = struct.unpack('<I', body[:4])[0], body[4:9]
    out = lzma.LZMADecompressor(lzma.FORMAT_ALONE).decompress(props + b'\xff' * 8 + body[9:9 + packed])
else:
    out = body
open(sys.argv[2], 'wb').write(b'F' + data[1:8] + out)
)";

class SourceMode : public ::testing::Test {
 protected:
  void SetUp() override { writeText(folder_ / "Main.ls", kMain); }
  // Each test gets a folder named after itself, so outputs of different tests do not meet. The
  // test info is null outside a running test; this initialiser runs while the fixture is being
  // constructed for one.
  ScratchFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SourceMode, WritesTheOneFrameMovie) {
  const CommandResult result = lmvc(folder_, "-o m.lmv --size 320x240 --fps 30 --background 336699 Main.ls");
  ASSERT_EQ(result.status, 0) << result.err;
  const CommandResult dump = lmvc(folder_, "--dump m.lmv");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Every tag in order; the code tag's offsets and sizes are the block's.
  std::istringstream lines(dump.out);
  // The loop below drops the first word of each dump line and keeps the rest, so names[0] is the
  // movie's header and names[1] to names[6] are its tags in file order.
  std::string line;
  std::vector<std::string> names;
  while (std::getline(lines, line)) names.push_back(line.substr(line.find(' ') + 1));
  // Fatal, because the checks below index up to names[6].
  ASSERT_EQ(names.size(), 7u) << dump.out;
  // The movie is not compressed, so the length in its header equals the file's size. The frame is
  // given in twips, 20 to a pixel: 320x240 becomes 6400 by 4800.
  EXPECT_EQ(names[0], "version 10 length " + std::to_string(readBytes(folder_ / "m.lmv").size()) +
                          " frame [0,6400,0,4800] rate 30 frames 1");
  EXPECT_EQ(names[1], "69 FileAttributes 4 attributes=0x00000008");
  EXPECT_EQ(names[2], "9 SetBackgroundColor 3 color=#336699FF");
  EXPECT_NE(names[3].find("82 DoABC"), std::string::npos);
  EXPECT_NE(names[3].find("flags=0 name=\"Main\" block="), std::string::npos);
  // The 14 bytes are 2 for the count, 2 for the id 0 and 10 for demo.Main with its closing zero.
  EXPECT_EQ(names[4], "76 SymbolClass 14 count=1 0=demo.Main");
  EXPECT_EQ(names[5], "1 ShowFrame 0");
  EXPECT_EQ(names[6], "0 End 0");
}

TEST_F(SourceMode, CompressedFormsDecompressToTheSameMovie) {
  writeText(folder_ / "decompress.py", kPythonDecompress);
  // All three movies are made with version 13, which LZMA requires. The script replaces only the
  // first signature letter and copies the version and length bytes as they are, so the comparison
  // also needs equal versions and a length field that gives the uncompressed size.
  ASSERT_EQ(lmvc(folder_, "-o plain.lmv --version 13 Main.ls").status, 0);
  for (const char* method : {"zlib", "lzma"}) {
    const std::string packed = std::string(method) + ".lmv";
    const CommandResult result = lmvc(folder_, std::string("-o ") + packed + " --version 13 --compress " + method + " Main.ls");
    ASSERT_EQ(result.status, 0) << result.err;
    const CommandResult python = runIn(folder_, "python3 decompress.py " + packed + " unpacked.lmv");
    // The script's assertion on an incomplete zlib stream, or an exception from either module,
    // ends python3 with a nonzero status and shows up here rather than as a difference in bytes.
    ASSERT_EQ(python.status, 0) << python.err;
    EXPECT_EQ(readBytes(folder_ / "unpacked.lmv"), readBytes(folder_ / "plain.lmv")) << method;
  }
}

TEST_F(SourceMode, StubsCarryTheDigestOfTheCompiledBlock) {
  // The reference block comes from running lsc itself on the same Main.ls, so the digest does not
  // rest on lmvc's own output. The quotes keep a build path with spaces in one piece for the
  // shell.
  ASSERT_EQ(runIn(folder_, "'" + lumio::testing::buildPath(LSC_COMMAND).string() + "' -o Main.abc Main.ls").status, 0);
  const std::vector<std::uint8_t> block = readBytes(folder_ / "Main.abc");
  std::uint8_t digest[SHA_DIGEST_LENGTH];
  SHA1(block.data(), block.size(), digest);
  std::string hex;
  for (const std::uint8_t byte : digest) {
    char pair[3];
    // Two digits and the closing zero fill the buffer; the padding keeps a byte such as 0x0a as
    // "0a", without which the text would lose a digit.
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  ASSERT_EQ(lmvc(folder_, "-o whole.lmv Main.ls").status, 0);
  ASSERT_EQ(lmvc(folder_, "--stubs -o stub.lmv Main.ls").status, 0);
  // The whole block in the code tag is lsc's block, byte for byte; the stub is a zero word and its digest.
  const std::vector<std::uint8_t> whole = readBytes(folder_ / "whole.lmv");
  EXPECT_NE(std::search(whole.begin(), whole.end(), block.begin(), block.end()), whole.end());
  const CommandResult dump = lmvc(folder_, "--dump stub.lmv");
  // The length 33 is 4 bytes of flags, 5 for "Main" with its closing zero, 4 for the zero word and
  // 20 for the SHA-1 digest.
  EXPECT_NE(dump.out.find("82 DoABC 33 flags=0 name=\"Main\" stub=" + hex), std::string::npos) << dump.out;
}

TEST_F(SourceMode, ErrorsGiveOneMessageAndNoOutput) {
  writeText(folder_ / "Bad.ls", "package { public class Bad { function f( } }\n");
  writeText(folder_ / "NoClass.ls", "trace(1);\n");
  struct Case {
    const char* arguments;
    const char* message;  // the start of the one line on standard error
  };
  // The cases that name Main.ls use the valid script from SetUp, so the library or option is what
  // fails. LZMA is refused because no version is given and the default is 10, as the first test
  // shows.
  const Case cases[] = {
      {"-o out.lmv Bad.ls", "lmvc: Bad.ls:1:"},
      {"-o out.lmv Missing.ls", "lmvc: Missing.ls: cannot read the file"},
      {"-o out.lmv NoClass.ls", "lmvc: NoClass.ls: the main file declares no public class"},
      {"-o out.lmv -L missing.abc Main.ls", "lmvc: missing.abc: cannot read the block"},
      {"-o out.lmv --compress lzma Main.ls", "lmvc: LZMA compression needs version 13"},
      {"-o out.lmv --compress brotli Main.ls", "lmvc: unknown compression"},
      {"-o out.lmv --fps 300 Main.ls", "lmvc: frame rate"},
      {"-o out.lmv --size 100 Main.ls", "lmvc: bad frame size"},
      {"-o out.lmv --background 12345 Main.ls", "lmvc: bad colour"},
  };
  for (const Case& c : cases) {
    const CommandResult result = lmvc(folder_, c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message, such as the column after Bad.ls:1:, stays open.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << c.arguments << "\n" << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // The cases share one folder and one output name, so a file left by one case would fail the
    // later ones too.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.lmv")) << c.arguments;
  }
}

}  // namespace
}  // namespace lmvc::testing
