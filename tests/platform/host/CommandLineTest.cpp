/*
 * Turns lists of words into launch options through the parse helper and checks either the filled
 * options or the error text. A result carries options when the command line is accepted and a
 * message when it is refused, so a test that reads the options first asserts that they are there.
 * The tests share no state and can run in any order. Between them they cover separate and "="
 * values, defaults, refusals, and requests that stand without a movie.
 */
#include "platform/host/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Takes a vector so that a test can pass a braced list of literals. That vector is gone once the
// caller holds the result, so the result must not refer to its elements.
CommandLineResult parse(std::vector<std::string_view> words) { return parseCommandLine(words); }

TEST(CommandLineTest, EveryOptionReachesItsField) {
    // The second --frames stands after the bare "--". Read as an option it would be refused, since
    // b is no whole number; frames staying 12 shows that it was passed on untouched.
    auto result = parse({"--headless", "--interpret", "--sampler", "--frames", "12", "--size", "640x480", "--render", "direct",
                         "--input", "in.txt", "--png", "shots", "--png-every", "3", "--wav", "out.wav", "dir/m.lmv",
                         "--", "a", "--frames", "b"});
    ASSERT_TRUE(result.options) << result.error;
    const LaunchOptions& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.interpret);
    EXPECT_TRUE(o.sampler);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.size, (ScreenSize{640, 480}));
    EXPECT_EQ(o.render, RenderChoice::Direct);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.pngDirectory, "shots");
    EXPECT_EQ(o.pngEvery, 3);
    EXPECT_EQ(o.wavFile, "out.wav");
    EXPECT_EQ(o.movie, "dir/m.lmv");
    // Everything after "--" belongs to the content, options included.
    EXPECT_EQ(o.arguments, (std::vector<std::string>{"a", "--frames", "b"}));
}

// The frames of --png-at come sorted and once each, whatever order the command gives them in.
TEST(CommandLineTest, PngAtListsFramesInOrder) {
    // Frame 0 is a valid entry here, while --png-every refuses 0. The doubled 7 leaves one entry,
    // so 7,0,3,7 becomes 0,3,7.
    auto result = parse({"--png", "d", "--png-at=7,0,3,7", "m.lmv"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->pngAt, (std::vector<uint64_t>{0, 3, 7}));
}

// Size and render stay empty until the command line names them, so a caller can tell "not given"
// from a chosen value. The pngEvery default of 1 does not count as a given --png-every, which
// would be refused without --png.
TEST(CommandLineTest, DefaultsOfABareMovie) {
    auto result = parse({"m.lmv"});
    ASSERT_TRUE(result.options);
    EXPECT_FALSE(result.options->headless);
    EXPECT_FALSE(result.options->frames);
    EXPECT_FALSE(result.options->size);
    EXPECT_FALSE(result.options->render);
    EXPECT_EQ(result.options->pngEvery, 1);
    EXPECT_TRUE(result.options->arguments.empty());
}

TEST(CommandLineTest, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> words;
        // A fragment looked for inside the error, which may say more around it.
        std::string message;
    };
    // The word after a value option is taken as its value even when it starts with a dash:
    // "--frames -1" complains about the number, not about an unknown option. Sizes can have the
    // right form and still be refused, for a zero side (0x480) or one too large (99999x2). An
    // empty entry in a frame list is an error in the middle (2,,3) and at the end (1,).
    const std::vector<Case> cases{
        {{}, "no movie given"},
        {{"--frames", "3"}, "no movie given"},
        {{"--", "m.lmv"}, "no movie given"},
        {{"a.lmv", "b.lmv"}, "one movie only"},
        {{"--bogus", "m.lmv"}, "unknown option --bogus"},
        {{"m.lmv", "--frames"}, "--frames needs a value"},
        {{"--frames", "-1", "m.lmv"}, "--frames needs a whole number"},
        {{"--frames", "2x", "m.lmv"}, "--frames needs a whole number"},
        {{"--size", "640", "m.lmv"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x480", "m.lmv"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "99999x2", "m.lmv"}, "--size needs WIDTHxHEIGHT"},
        {{"--render", "opengl", "m.lmv"}, "--render needs cpu, direct or gpu"},
        {{"--png-every", "2", "m.lmv"}, "--png-every needs --png"},
        {{"--png", "d", "--png-every", "0", "m.lmv"}, "--png-every needs a whole number of at least 1"},
        {{"--png-at", "2", "m.lmv"}, "--png-at needs --png"},
        {{"--png", "d", "--png-at", "2,,3", "m.lmv"}, "--png-at needs frame numbers separated by commas"},
        {{"--png", "d", "--png-at", "-1", "m.lmv"}, "--png-at needs frame numbers separated by commas"},
        {{"--png", "d", "--png-at", "1,", "m.lmv"}, "--png-at needs frame numbers separated by commas"},
        {{"--png", "d", "--png-at", "1", "--png-every", "2", "m.lmv"}, "--png-at and --png-every exclude each other"},
    };
    for (const Case& c : cases) {
        auto result = parse(c.words);
        EXPECT_FALSE(result.options) << c.message;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
    }
}

TEST(CommandLineTest, ValuesFollowAnEqualsSignAsWell) {
    // Only the first "=" splits name from value, so --png=a=b names the directory a=b.
    auto result = parse({"--frames=12", "--size=640x480", "--png=a=b", "--wav", "out.wav", "m.lmv"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->frames, 12);
    EXPECT_EQ(result.options->size, (ScreenSize{640, 480}));
    EXPECT_EQ(result.options->pngDirectory, "a=b");
    EXPECT_EQ(result.options->wavFile, "out.wav");
    // A switch takes no value, and the "=" form names the option it gives a value to.
    EXPECT_NE(parse({"--headless=1", "m.lmv"}).error.find("unknown option --headless=1"), std::string::npos);
    // A shortened name is not matched to the longer option: --frame is unknown although --frames
    // exists.
    EXPECT_NE(parse({"--frame=3", "m.lmv"}).error.find("unknown option --frame=3"), std::string::npos);
    // An empty text after "=" counts as a given value, so the complaint is about the number;
    // "--frames" as the last word gets "needs a value" instead.
    EXPECT_NE(parse({"--frames=", "m.lmv"}).error.find("--frames needs a whole number"), std::string::npos);
}

// Help is answered although --bogus follows -h, a word that is an error in an ordinary launch.
TEST(CommandLineTest, RequestsNeedNoMovie) {
    const std::pair<std::vector<std::string_view>, LaunchRequest> cases[] = {
        {{"--help"}, LaunchRequest::Help},
        {{"--headless", "-h", "--bogus"}, LaunchRequest::Help},
        {{"--version"}, LaunchRequest::Version},
        {{"--self-check"}, LaunchRequest::SelfCheck},
        {{"m.lmv"}, LaunchRequest::Run},
    };
    // The failure text uses the first word, so a row must not be empty.
    for (const auto& [words, request] : cases) {
        auto result = parse(words);
        ASSERT_TRUE(result.options) << words.front() << ": " << result.error;
        EXPECT_EQ(result.options->request, request) << words.front();
    }
    // After "--" the words are the content's.
    EXPECT_FALSE(parse({"--", "--help"}).options);
}

TEST(CommandLineTest, RenderNamesRoundTrip) {
    // The list is written by hand: a new RenderChoice is tested only once it is added here.
    for (RenderChoice choice : {RenderChoice::Cpu, RenderChoice::Direct, RenderChoice::Gpu}) {
        EXPECT_EQ(renderChoiceNamed(renderChoiceName(choice)), choice);
    }
}

}  // namespace
}  // namespace host
