// The lsc command: compiling to a block file, against the default blocks beside it or the blocks
// given, dumping a block, and the exit status and error lines of every failure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestPaths.h"
#include "tools/lsc/block/BlockReader.h"

namespace lsc::compiler::testing {
namespace {

using ::testing::HasSubstr;

// The merged result of one command line. A status of -1 means that no exit code was obtained, and
// since no test expects -1, such a run fails its status check.
struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the built lsc as a separate process, so the tests see just what a shell user sees: exit
// status, printed text and the files left behind. Each test works in a directory of its own, made
// before it and removed with everything in it afterwards.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so two tests of this fixture do not meet in one
    // directory.
    directory_ = std::filesystem::temp_directory_path() /
                 ("lsc-command-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Returns the full path, ready to be put into a command line.
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = directory_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a command reads it. Binary mode keeps the bytes as given, which the junk block below relies
    // on.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // lsc with these arguments.
  Outcome run(const std::string& arguments) {
    return execute(lumio::testing::buildPath(LSC_COMMAND).string() + " " + arguments);
  }

  // The command line goes through the shell, so an argument with characters special to the shell
  // must be quoted by the caller.
  Outcome execute(const std::string& commandLine) {
    Outcome outcome;
    // With stderr joined to stdout, a test that expects an empty output checks both streams at
    // once.
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), read);
    // The pipe has been read to its end by now, so the child cannot be stuck writing to a full one
    // while pclose waits for it.
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit; any other ending keeps -1 and cannot
    // pass for a reported error.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  std::filesystem::path directory_;
};

TEST_F(CommandTest, CompilesSourcesIntoABlockThatDumpsBack) {
  const std::string source =
      write("main.ls", "package demo { public class Point { public var x:int = 3; } }\ntrace(1);\n");
  const std::string manifest = write("order.txt", "# builtin order\ndemo.Point\n");
  const std::string block = (directory_ / "out.abc").string();
  const Outcome compiled = run("-o " + block + " --manifest " + manifest + " " + source);
  EXPECT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_EQ(compiled.output, "");
  EXPECT_TRUE(block::BlockReader::readFile(block).ok());
  const Outcome dumped = run("--dump " + block);
  EXPECT_EQ(dumped.status, 0);
  EXPECT_THAT(dumped.output, HasSubstr("class[0] demo::Point extends Object"));
  // The initial value 3 is stored in the slot's own trait.
  EXPECT_THAT(dumped.output, HasSubstr("slot x slot_id=0 type=int value=int 3"));
}

TEST_F(CommandTest, StrictModeErrorsShowTheirLineAndCaretAndTheSwitchesChangeThem) {
  const std::string source = write("loose.ls", "var a:int = \"1\";\nvar b:int = \"2\";\n");
  const std::string block = (directory_ / "out.abc").string();
  const Outcome strict = run("-o " + block + " " + source);
  EXPECT_EQ(strict.status, 1);
  // Columns count from 1: `var a:int = ` takes 12 characters, so the string literal starts at
  // column 13. The caret line has 14 spaces, two for the indent of the quoted source and 12 to
  // reach the literal.
  EXPECT_EQ(strict.output,
            source + ":1:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "  var a:int = \"1\";\n"
            "              ^\n" +
            source + ":2:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "  var b:int = \"2\";\n"
            "              ^\n");
  // The closing message counts towards the limit: with a limit of 1 it takes the place of the
  // first error, at that error's position, and no L1101 is printed.
  const Outcome limited = run("--max-errors 1 -o " + block + " " + source);
  EXPECT_EQ(limited.status, 1);
  EXPECT_THAT(limited.output, HasSubstr(":1:13: error: [L1408] too many errors; stopping here\n"));
  EXPECT_EQ(limited.output.find("[L1101]"), std::string::npos) << limited.output;
  const Outcome loose = run("--no-strict -o " + block + " " + source);
  EXPECT_EQ(loose.status, 0) << loose.output;
  EXPECT_EQ(loose.output, "");
  // A limit of no errors is a wrong command line.
  EXPECT_EQ(run("--max-errors 0 -o " + block + " " + source).status, 2);
  // Warnings are printed and do not fail.
  const Outcome warned = run("-o " + block + " " + write("warned.ls", "var n:int = 1;\nif (n == null) trace(n);\n"));
  EXPECT_EQ(warned.status, 0);
  // Column 7 is the `==` operator, not the operand `n` at column 5.
  EXPECT_THAT(warned.output, HasSubstr(":2:7: warning: [L1201] a value of type 'int' is never null"));
}

TEST_F(CommandTest, UsesTheDeclarationsOfDependencyBlocks) {
  const std::string base = (directory_ / "base.abc").string();
  // The later compilations depend on this block, so a failure here ends the test.
  ASSERT_EQ(run("-o " + base + " " + write("base.ls", "package lib { public class Shape {} }\n")).status, 0);
  const std::string source = write("use.ls", "package app { import lib.Shape; public class Box extends Shape {} }\n");
  EXPECT_EQ(run("-o " + (directory_ / "app.abc").string() + " -L " + base + " " + source).status, 0);
  // The same source without -L shows that the first success came from the block. The error points
  // at the `import` statement, which starts at column 15.
  const Outcome missing = run("-o " + (directory_ / "app.abc").string() + " " + source);
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output, HasSubstr("use.ls:1:15: error: [L1360] definition 'lib.Shape' was not found"));
}

TEST_F(CommandTest, ProgramsCompileAgainstTheDefaultBlocksAndRunOnLsrun) {
  const std::string source = write("x.ls", "import lumio.utils.ByteArray;\ntrace(new ByteArray().length);\n");
  const std::string block = (directory_ / "x.abc").string();
  const Outcome compiled = run("-o " + block + " " + source);
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_EQ(compiled.output, "");
  // lsrun is given only the compiled block. A new ByteArray has length 0, and trace ends its line,
  // hence "0\n".
  const Outcome ran = execute(lumio::testing::buildPath(LSRUN_COMMAND).string() + " " + block);
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output, "0\n");
}

TEST_F(CommandTest, BlocksGivenWithLJoinTheDefaultsUnlessTheyAreLeftOut) {
  const std::string source = write("x.ls", "import lumio.utils.ByteArray;\ntrace(new ByteArray().length);\n");
  // Each option string starts with a space, so the rows can join them in any number.
  const std::string builtin = " -L " + lumio::testing::buildPath(BUILTIN_BLOCK_FILE).string();
  const std::string lsrun = " -L " + lumio::testing::buildPath(LSRUN_BLOCK_FILE).string();
  const std::string api = " -L " + lumio::testing::buildPath(API_BLOCK_FILE).string();
  const struct {
    std::string options;
    const char* error;  // empty: compiles
  } cases[] = {
      {builtin + lsrun, ""},  // the defaults again: each is declared once
      {"--no-default-blocks", "x.ls:1:1: error: [L1360] definition 'lumio.utils.ByteArray' was not found"},
      {"--no-default-blocks" + builtin, "x.ls:2:1: error: [L1332] 'trace' is not defined"},
      // trace is the API block's.
      {"--no-default-blocks" + builtin + lsrun, "x.ls:2:1: error: [L1332] 'trace' is not defined"},
      {"--no-default-blocks" + builtin + api, ""},
  };
  for (const auto& row : cases) {
    const Outcome outcome = run("-o " + (directory_ / "x.abc").string() + " " + row.options + " " + source);
    EXPECT_EQ(outcome.status, std::string(row.error).empty() ? 0 : 1) << row.options << "\n" << outcome.output;
    // For a row that should compile this matches any output, so the status is its real check.
    EXPECT_THAT(outcome.output, HasSubstr(row.error)) << row.options;
  }
}

TEST_F(CommandTest, DefaultBlocksNotBuiltYetAreLeftOut) {
  // A copy of lsc outside the build tree finds none of its default blocks, and still compiles.
  const std::filesystem::path lsc = directory_ / "lsc";
  // copy_file carries the permission bits over, so the copy can be executed.
  std::filesystem::copy_file(lumio::testing::buildPath(LSC_COMMAND), lsc);
  // The source does without trace, which comes from one of the blocks left out here.
  const std::string source = write("plain.ls", "var x:int = 1;\n");
  const Outcome outcome = execute(lsc.string() + " -o " + (directory_ / "plain.abc").string() + " " + source);
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  // Absent default blocks are passed over silently, whereas an absent block named with -L is an
  // error.
  EXPECT_EQ(outcome.output, "");
}

TEST_F(CommandTest, HelpIsTheUsageEndingInANewLine) {
  const Outcome outcome = run("--help");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.output, ::testing::StartsWith("usage: lsc -o OUT.abc"));
  EXPECT_THAT(outcome.output, HasSubstr("--no-default-blocks"));
  // Calling back() on an empty string is undefined, so the test must stop here first.
  ASSERT_FALSE(outcome.output.empty());
  EXPECT_EQ(outcome.output.back(), '\n');
}

TEST_F(CommandTest, ErrorsAreReportedWithTheirPositionsAndExitStatusOne) {
  const std::string source = write("bad.ls", "class A extends Missing {}\nvar x:int = 1 +;\n");
  const Outcome outcome = run("-o " + (directory_ / "bad.abc").string() + " " + source);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.output, HasSubstr(source + ":1:17: error: [L1353] type 'Missing' was not found\n"));
  EXPECT_THAT(outcome.output, HasSubstr(source + ":2:16: error: "));
  // A failed compilation leaves no block file.
  EXPECT_FALSE(std::filesystem::exists(directory_ / "bad.abc"));
}

TEST_F(CommandTest, PrivateNamespaceOfAFileCanBeChosen) {
  const std::string source = write("Toplevel.ls", "final class MethodClosure {}\n");
  const std::string output = (directory_ / "out.abc").string();
  // The single quotes keep the shell from expanding `$0`. The option names the file without its
  // directory, although the source is passed by its full path.
  const Outcome outcome = run("-o " + output + " --private-namespace 'Toplevel.ls=builtin.ls$0' " + source);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const Outcome dump = run("--dump " + output);
  EXPECT_THAT(dump.output, HasSubstr("builtin.ls$0::MethodClosure"));
}

TEST_F(CommandTest, BadInputFailsCleanly) {
  // The explicit length covers five control bytes and the seven letters of "garbage".
  const std::string junk = write("junk.abc", std::string("\x01\x02\x03\x04\x05garbage", 12));
  // A wrong command line exits with status 2 (and the usage), bad input with status 1.
  const struct {
    std::string arguments;
    const char* message;
    int status;
  } cases[] = {
      {"", "no output file", 2},
      {"-o", "-o needs a value", 2},
      {"-o out.abc", "no source files", 2},
      {"-o out.abc --frobnicate x.ls", "unknown option --frobnicate", 2},
      {"-o out.abc --private-namespace x.ls x.ls", "--private-namespace needs FILE=URI", 2},
      {"-o out.abc " + (directory_ / "absent.ls").string(), "error: [L1409] cannot read the file", 1},
      {"--dump " + junk, "error: [L1404] cannot read the block", 1},
      {"-o out.abc -L " + junk + " " + write("ok.ls", "trace(1);\n"), "error: [L1404] cannot read the block", 1},
      {"-o out.abc -L " + (directory_ / "absent.abc").string() + " " + write("ok.ls", "trace(1);\n"),
       "error: [L1404] cannot read the block", 1},
  };
  // No x.ls is written here, yet its rows expect status 2, not the 1 of an unreadable source: the
  // command line is judged first.
  for (const auto& badCase : cases) {
    const Outcome outcome = run(badCase.arguments);
    EXPECT_EQ(outcome.status, badCase.status) << badCase.arguments;
    EXPECT_THAT(outcome.output, HasSubstr(badCase.message)) << badCase.arguments;
  }
}

}  // namespace
}  // namespace lsc::compiler::testing
