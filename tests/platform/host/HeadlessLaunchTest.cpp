#include "platform/host/NetworkingModes.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/PngImage.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// Runs the lumio program with the given arguments (already quoted) and the environment prefix; answers
// its standard error and exit status.
struct Outcome {
    int status = -1;
    std::string errors;
};

Outcome runLumio(const std::string& environment, const std::string& arguments) {
    Outcome outcome;
    outcome.errors = shelltest::commandOutput(environment + " '" + lumio::testing::buildPath(LUMIO_COMMAND).string() + "' " + arguments +
                                                  " 2>&1 >/dev/null",
                                              &outcome.status);
    return outcome;
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const std::string kDescriptor =
    "<?xml version=\"1.0\"?>\n<application xmlns=\"http://ns.qorvane.com/nimbra/application/33.1\">\n"
    "  <id>x</id>\n</application>\n";
const std::string kPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>renderMode</key>"
    "<string>gpu</string></dict></plist>\n";

// A bad command line, bundle, movie, input script or device override ends the run with status 2 and
// a message saying what is wrong (with the line of a bad input-script line, the reason a movie cannot play).
TEST(HeadlessLaunchTest, RefusedLaunches) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "bare" / "m.lmv", "x");
    write(dir / "noxml" / "Info.plist", kPlist);
    write(dir / "noxml" / "m.lmv", "x");
    write(dir / "badxml" / "META-INF" / "Nimbra" / "application.xml", "<application>\n<id>x</i>\n</application>");
    write(dir / "badxml" / "m.lmv", "x");
    write(dir / "badplist" / "Info.plist", "<plist><dict><key>a</key></plist>");
    write(dir / "badplist" / "META-INF" / "Nimbra" / "application.xml", kDescriptor);
    write(dir / "badplist" / "m.lmv", "x");
    write(dir / "input.txt", "0 app active\n# fine so far\n2 touch 1 press 0 0\n");
    const std::string bare = "'" + (dir / "bare" / "m.lmv").string() + "'";
    struct Case {
        std::string environment;
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases{
        {"", "--frames", "--frames needs a value"},
        {"", "--render fast " + bare, "--render needs cpu, direct or gpu"},
        {"", "'" + (dir / "missing.lmv").string() + "'", "no movie at"},
        {"", "'" + (dir / "noxml" / "m.lmv").string() + "'", "the bundle has no descriptor"},
        {"", "'" + (dir / "badxml" / "m.lmv").string() + "'", "application.xml: line 2: end tag </i> does not match"},
        {"", "'" + (dir / "badplist" / "m.lmv").string() + "'", "Info.plist: "},
        {"", "--input '" + (dir / "input.txt").string() + "' " + bare, "input.txt: line 3: "},
        {"", "--input '" + (dir / "none.txt").string() + "' " + bare, "cannot read the input script"},
        {"LUMIO_DEVICE_SCALE=0", bare, "LUMIO_DEVICE_SCALE has an unusable value \"0\""},
        {"LUMIO_DEVICE_KEYBOARD_HEIGHT=-1", bare, "LUMIO_DEVICE_KEYBOARD_HEIGHT has an unusable value \"-1\""},
        {"LUMIO_DEVICE_STATUS_BAR=tall", bare, "LUMIO_DEVICE_STATUS_BAR has an unusable value \"tall\""},
        {"LUMIO_DEVICE_VERSION=WIN", bare, "LUMIO_DEVICE_VERSION has an unusable value \"WIN\""},
        {"LUMIO_DEVICE_VERSION='win 33,1,1,86'", bare, "LUMIO_DEVICE_VERSION has an unusable value \"win 33,1,1,86\""},
        {"LUMIO_DEVICE_VERSION='LNX 33,1,1'", bare, "LUMIO_DEVICE_VERSION has an unusable value \"LNX 33,1,1\""},
        {"LUMIO_ALLOW_NETWORKING=off", bare, "LUMIO_ALLOW_NETWORKING has an unusable value \"off\""},
        {"LUMIO_DEVICE_CAMERA_UI_ORIENTATION=8", bare, "LUMIO_DEVICE_CAMERA_UI_ORIENTATION has an unusable value \"8\""},
        {"LUMIO_DEVICE_CAMERA_UI_ORIENTATION=2.5", bare, "LUMIO_DEVICE_CAMERA_UI_ORIENTATION has an unusable value \"2.5\""},
        {"", bare, "m.lmv: not a movie file (bad signature)"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runLumio(c.environment, c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.arguments << "\ngot: " << outcome.errors;
    }
}

// A networking value that names no mode limits the content most, whatever else the profile holds.
TEST(HeadlessLaunchTest, NetworkingModeFromTheEnvironment) {
    struct Case {
        const char* networking;  // nullptr: not set
        const char* scale;       // nullptr: not set
        int32_t mode;
    };
    const Case cases[] = {
        {nullptr, nullptr, lumio::kNetworkingAll},
        {"all", nullptr, lumio::kNetworkingAll},
        {"internal", nullptr, lumio::kNetworkingInternal},
        {"none", nullptr, lumio::kNetworkingNone},
        // An unusable scale leaves the networking as it is set.
        {"none", "0", lumio::kNetworkingNone},
        {"internal", "0", lumio::kNetworkingInternal},
        {"off", nullptr, lumio::kNetworkingNone},
        {"ALL", nullptr, lumio::kNetworkingNone},
        {"", nullptr, lumio::kNetworkingNone},
    };
    for (const Case& c : cases) {
        const int32_t mode = networkingModeFromEnvironment([&c](const char* name) -> const char* {
            if (std::string_view(name) == "LUMIO_ALLOW_NETWORKING") return c.networking;
            return std::string_view(name) == "LUMIO_DEVICE_SCALE" ? c.scale : nullptr;
        });
        EXPECT_EQ(mode, c.mode) << (c.networking != nullptr ? c.networking : "(unset)");
    }
}

// The bytes of a hex string.
std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
    return bytes;
}

// A damaged root movie ends the run with status 2 and one line: the movie, the reason and the offset
// of the tag (the movies are the minimal movie with one fault each).
TEST(HeadlessLaunchTest, DamagedRootMoviesEndTheRun) {
    shelltest::ScratchDirectory scratch;
    struct Case {
        const char* name;
        const char* hex;
        const char* message;
    };
    const Case cases[] = {
        {"declared", "46575321f0ffffff000018010044110800000040000000", "bad file header (declared length -16)"},
        {"zlib", "4357532117000000789c63609060647011e46060607000",
         "the compressed stream does not end at the declared length"},
        {"past", "465753212100000000001801004411080000007f00e80300000000000040000000",
         "a tag runs past the end of the movie (tag at offset 19)"},
        {"negative", "465753211d00000000001801004411080000007f00ffffffff40000000", "damaged tag header (tag at offset 19)"},
        {"place", "465753212700000000001801004411080000008700010000000000008506060100010040000000",
         "a tag read past its end (tag at offset 28)"},
    };
    for (const Case& c : cases) {
        const fs::path movie = scratch.path() / (std::string(c.name) + ".lmv");
        write(movie, fromHex(c.hex));
        const Outcome outcome = runLumio("", "--headless --frames 4 '" + movie.string() + "'");
        EXPECT_EQ(outcome.status, 2) << c.name << "\n" << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.name << "\ngot: " << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << c.name << "\ngot: " << outcome.errors;
    }
}

// A bare movie and a bundle both run; a quit line ends the run before its frame, and every second
// frame drawn until then is written.
TEST(HeadlessLaunchTest, RunsUntilQuit) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "bare" / "m.lmv", shelltest::minimalMovie());
    write(dir / "app" / "Info.plist", kPlist);
    write(dir / "app" / "META-INF" / "Nimbra" / "application.xml", kDescriptor);
    write(dir / "app" / "m.lmv", shelltest::minimalMovie());
    write(dir / "input.txt", "5 quit\n1 app resign\n3 open-url app:/x\n");
    for (const char* movie : {"bare", "app"}) {
        const fs::path pictures = dir / (std::string(movie) + "-png");
        const Outcome outcome =
            runLumio("", "--headless --frames 20 --size 8x6 --png-every 2 --png '" + pictures.string() + "' --input '" +
                             (dir / "input.txt").string() + "' '" + (dir / movie / "m.lmv").string() + "' -- a b");
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(pictures)) written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"frame-000000.png", "frame-000002.png", "frame-000004.png"})) << movie;
    }
}

// --png-at writes only the frames it lists: those the run reaches, in any order given.
TEST(HeadlessLaunchTest, PngAtWritesOnlyItsFrames) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    const fs::path pictures = dir / "png";
    const Outcome outcome = runLumio("", "--headless --frames 6 --size 8x6 --png-at 5,1,9 --png '" + pictures.string() + "' '" +
                                             (dir / "m.lmv").string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(pictures)) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"frame-000001.png", "frame-000005.png"}));
}

// --input - reads the lines from standard input while the run goes: a quit line read there ends the
// run before its frame, and a bad line is reported with its number, the run going on without input.
TEST(HeadlessLaunchTest, InputFromStandardInput) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    const std::string run = "--headless --frames 9 --size 8x6 --input - --png '" + (dir / "png").string() + "' '" +
                            (dir / "m.lmv").string() + "'";
    const Outcome quit = runLumio("printf '# a bot\n2 app resign\n\n4 quit\n' |", run);
    EXPECT_EQ(quit.status, 0) << quit.errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "png"), fs::directory_iterator()), 4);
    fs::remove_all(dir / "png");
    const Outcome bad = runLumio("printf '1 app resign\n3 nonsense\n5 quit\n' |", run);
    EXPECT_EQ(bad.status, 0) << bad.errors;
    EXPECT_NE(bad.errors.find("-: line 2: "), std::string::npos) << bad.errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "png"), fs::directory_iterator()), 9);
}

// An empty movie runs exactly the frames asked for and ends with status 0.
TEST(HeadlessLaunchTest, AnEmptyMovieRunsItsFramesAndEnds) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    const fs::path pictures = dir / "png";
    const Outcome outcome =
        runLumio("", "--headless --frames 4 --size 8x6 --png '" + pictures.string() + "' '" + (dir / "m.lmv").string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 4);
}

// LUMIO_FRAME_TIMES names a file that gets the real milliseconds of every frame the run made, one
// line a frame in order; one that cannot be written is reported once the run is over.
TEST(HeadlessLaunchTest, FrameTimesFromTheEnvironment) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    const std::string run = "--headless --frames 5 --size 8x6 '" + (dir / "m.lmv").string() + "'";
    const Outcome timed = runLumio("LUMIO_FRAME_TIMES='" + (dir / "times.txt").string() + "'", run);
    EXPECT_EQ(timed.status, 0) << timed.errors;
    std::ifstream times(dir / "times.txt");
    std::vector<uint64_t> frames;
    uint64_t frame = 0;
    double millis = -1;
    while (times >> frame >> millis) {
        frames.push_back(frame);
        EXPECT_GE(millis, 0.0);
    }
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 2, 3, 4}));
    const Outcome unwritable = runLumio("LUMIO_FRAME_TIMES='" + (dir / "none" / "times.txt").string() + "'", run);
    EXPECT_NE(unwritable.errors.find("cannot write " + (dir / "none" / "times.txt").string()), std::string::npos)
        << unwritable.errors;
}

// The launch image shows until the stage has loaded, also when the root movie draws on its first
// tick: frame 0 is the bundle's landscape image (made by ImageMagick: red and blue over yellow) for
// landscape content, stretched over the screen as ImageMagick samples it, and frames 1 and 2 the
// movie's green stage.
TEST(HeadlessLaunchTest, TheLaunchImageShowsUntilTheStageHasLoaded) {
    shelltest::ScratchDirectory scratch;
    const fs::path bundle = scratch.path() / "app";
    write(bundle / "Info.plist",
          "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>CTAspectRatio</key><string>landscape</string>"
          "</dict></plist>\n");
    write(bundle / "META-INF" / "Nimbra" / "application.xml", kDescriptor);
    write(bundle / "m.lmv", shelltest::minimalMovie(24, 0x00ff00));
    const fs::path dir = scratch.path();
    const std::string make =
        "convert -size 4x3 xc:red -size 4x3 xc:blue +append -size 8x3 xc:yellow -append PNG32:'" + (bundle / "Default-Landscape.png").string() +
        "' && convert -size 6x8 xc:magenta PNG32:'" + (bundle / "Default-Portrait.png").string() +
        "' && convert '" + (bundle / "Default-Landscape.png").string() + "' -sample 16x12! PNG32:'" + (dir / "launch.png").string() +
        "' && convert -size 16x12 xc:lime PNG32:'" + (dir / "stage.png").string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const Outcome outcome = runLumio("", "--headless --render cpu --frames 3 --size 16x12 --png '" + (dir / "png").string() +
                                             "' '" + (bundle / "m.lmv").string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::optional<RgbaImage> launch = readPngFile(dir / "launch.png");
    const std::optional<RgbaImage> stage = readPngFile(dir / "stage.png");
    ASSERT_TRUE(launch && stage);
    for (int frame = 0; frame < 3; ++frame) {
        const std::optional<RgbaImage> shown = readPngFile(dir / "png" / ("frame-00000" + std::to_string(frame) + ".png"));
        ASSERT_TRUE(shown.has_value()) << frame;
        EXPECT_EQ(shown->pixels, (frame == 0 ? launch : stage)->pixels) << "frame " << frame;
    }
}

// The CPU engine draws without OpenGL ES: its run never loads the EGL or OpenGL ES libraries, nor the
// driver behind them (the dynamic loader's list of what it loads names none of them), and its frames
// still reach the PNG files; the GPU engine's run loads them.
TEST(HeadlessLaunchTest, OnlyTheGpuEnginesLoadTheDriver) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    struct Case {
        std::string render;
        bool loadsDriver;
    };
    for (const Case& c : {Case{"cpu", false}, Case{"gpu", true}}) {
        const fs::path pictures = dir / c.render;
        const Outcome outcome = runLumio("LD_DEBUG=libs", "--headless --frames 1 --size 8x6 --render " + c.render + " --png '" +
                                                              pictures.string() + "' '" + (dir / "m.lmv").string() + "'");
        EXPECT_EQ(outcome.status, 0) << c.render;
        for (const char* library : {"libEGL.so.1", "libEGL_mesa"}) {
            EXPECT_EQ(outcome.errors.find(library) != std::string::npos, c.loadsDriver) << c.render << " " << library;
        }
        EXPECT_EQ(outcome.errors.find("libGLESv2"), std::string::npos) << c.render;
        EXPECT_TRUE(fs::exists(pictures / "frame-000000.png")) << c.render;
    }
}

// A host whose EGL library lacks the EGL functions (here the maths library under its name, found first
// on the library path) cannot run the GPU engines: the run is refused with the reason, status 2, no
// crash. The CPU engine never opens it and plays.
TEST(HeadlessLaunchTest, AnUnusableEglLibraryRefusesOnlyTheGpuEngines) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "m.lmv", shelltest::minimalMovie());
    Dl_info maths{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double, double)>(&::nextafter)), &maths), 0);
    fs::create_directories(dir / "lib");
    fs::copy_file(maths.dli_fname, dir / "lib" / "libEGL.so.1");
    const std::string reason = "no OpenGL ES display: libEGL.so.1 has no eglGetError";
    struct Case {
        std::string render;
        int status;
        std::string errors;  // a part of the standard error
    };
    for (const Case& c : {Case{"cpu", 0, ""}, Case{"gpu", 2, reason}, Case{"direct", 2, reason}}) {
        const Outcome outcome = runLumio("LD_LIBRARY_PATH='" + (dir / "lib").string() + "'",
                                         "--headless --frames 1 --size 8x6 --render " + c.render + " '" + (dir / "m.lmv").string() + "'");
        EXPECT_EQ(outcome.status, c.status) << c.render << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.errors), std::string::npos) << c.render << ": " << outcome.errors;
    }
}

#if defined(WHOLE_BLOCK_MOVIE) && defined(STUB_MOVIE)
// A movie's code runs only the way the player can run it: whole blocks with --interpret, stubs where the
// program links their compiled blocks. Otherwise the player says which block it could not run and how to
// make the movie run, binds none of the movie's classes, and the run ends with status 1. The stubs of the
// movies made here name a digest no program has (01 02 ... 14), or are cut short.
TEST(HeadlessLaunchTest, MovieCodeRunsOnlyTheWayThePlayerCanRunIt) {
    shelltest::ScratchDirectory scratch;
    const std::string movieStart = "46575321" "00000000" "00" "0018" "0100" "441108000000";  // length set below
    const std::string end = "4000" "0000";  // ShowFrame, End
    const auto movieOf = [&](const std::string& name, const std::string& codeTag) {
        std::string bytes = fromHex(movieStart + codeTag + end);
        bytes[4] = static_cast<char>(bytes.size());
        const fs::path movie = scratch.path() / name;
        write(movie, bytes);
        return "'" + movie.string() + "'";
    };
    // DoABC (code 82, long header, 33 bytes): no flags, the name "main", a zero word and the digest.
    const std::string namedStub =
        movieOf("named.lmv", "bf14" "21000000" "00000000" "6d61696e00" "00000000" "0102030405060708090a0b0c0d0e0f1011121314");
    // DoABCWithoutFlags (code 72, 6 bytes): a zero word and two bytes.
    const std::string cutStub = movieOf("cut.lmv", "0612" "00000000" "abcd");
    const std::string wholeBlocks = "'" + lumio::testing::buildPath(WHOLE_BLOCK_MOVIE).string() + "'";
    const std::string stubs = "'" + lumio::testing::buildPath(STUB_MOVIE).string() + "'";
    const std::string rebuild = ": rebuild the program with lsbuild --player, or run a movie with whole blocks with --interpret\n";
    struct Case {
        std::string arguments;
        std::string start;  // the start of the output, standard error included
        std::string end;
        int status;
    };
    for (const Case& c : {Case{"--interpret --frames 2 " + wholeBlocks, "constructed with 3 frames\n", "", 0},
                          Case{"--frames 2 " + wholeBlocks,
                               "this movie carries whole script blocks: run it with --interpret, or build it with "
                               "lsbuild --player\n", "", 1},
                          Case{"--interpret --frames 2 " + stubs, "code block \"frame_traces\" is the stub of block ",
                               ", which is not compiled into this program" + rebuild, 1},
                          Case{"--frames 2 " + namedStub,
                               "code block \"main\" is the stub of block 0102030405060708090a0b0c0d0e0f1011121314, which "
                               "is not compiled into this program" + rebuild, "", 1},
                          Case{"--interpret --frames 2 " + cutStub, "a code block is a damaged stub of 6 bytes" + rebuild, "", 1}}) {
        int status = -1;
        const std::string output = shelltest::commandOutput(
            "'" + lumio::testing::buildPath(LUMIO_COMMAND).string() + "' --headless " + c.arguments + " 2>&1", &status);
        EXPECT_EQ(status, c.status) << c.arguments;
        EXPECT_EQ(output.rfind(c.start, 0), 0u) << c.arguments << "\ngot: " << output;
        if (!c.end.empty()) {
            EXPECT_TRUE(output.ends_with(c.end)) << c.arguments << "\ngot: " << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.arguments << "\ngot: " << output;
        } else if (c.status != 0) {
            // The refusal is the whole output; a run that plays goes on after its first line.
            EXPECT_EQ(output, c.start) << c.arguments;
        }
    }
}
#endif

#if defined(SOUND_MOVIE) && defined(SOUND_EXPECTED)
// A window someone sees plays the sound through SDL's audio device; when there is none (the named driver
// does not start) the host says so in one line and plays the sound silently on the clock, as a headless
// run does: Sound.play() gives a channel, whose position moves. SDL's dummy video driver is a window that
// runs in real time; its dummy audio driver is a device.
TEST(HeadlessLaunchTest, AWindowWithoutASoundDevicePlaysTheSoundSilently) {
    shelltest::ScratchDirectory scratch;
    const std::string movie = "'" + lumio::testing::buildPath(SOUND_MOVIE).string() + "'";
    const std::string expected = shelltest::fileText(SOUND_EXPECTED);
    struct Case {
        std::string audioDriver;
        std::string errors;
    };
    for (const Case& c : {Case{"dummy", ""},
                          Case{"nosuchdriver", "lumio: no sound device (SDL's audio driver does not start: Audio target "
                                               "'nosuchdriver' not available): sounds play silently\n"}}) {
        const fs::path errors = scratch.path() / (c.audioDriver + ".errors");
        int status = -1;
        const std::string output = shelltest::commandOutput(
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=" + c.audioDriver + " '" + lumio::testing::buildPath(LUMIO_COMMAND).string() +
                "' --interpret --frames 10 " + movie + " 2>'" + errors.string() + "'",
            &status);
        EXPECT_EQ(status, 0) << c.audioDriver;
        EXPECT_EQ(shelltest::fileText(errors), c.errors) << c.audioDriver;
        EXPECT_EQ(output, expected) << c.audioDriver;
    }
}
#endif

#if defined(RESIZE_MOVIE) && defined(RESIZE_INPUT)
// The windowed back end shows the frames the headless one draws: one input script, the same pictures
// (ImageMagick counts no differing pixel), the window's size following the script's resize lines. It runs
// on SDL's off-screen driver, and on the X11 driver in a virtual X server (Xvfb) where one is installed.
TEST(HeadlessLaunchTest, TheWindowedBackEndDrawsTheHeadlessFrames) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    const std::string movie = lumio::testing::buildPath(RESIZE_MOVIE).string();
    int xvfbStatus = -1;
    (void)shelltest::commandOutput("command -v xvfb-run", &xvfbStatus);
    struct Mode {
        std::string name;
        std::string prefix;     // before the command (environment, wrapper)
        std::string arguments;  // before the others
    };
    std::vector<Mode> modes{{"headless", "", "--headless "}, {"offscreen", "SDL_VIDEODRIVER=offscreen", ""}};
    if (xvfbStatus == 0) modes.push_back({"x11", "xvfb-run -a env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", ""});
    for (const Mode& mode : modes) {
        const Outcome outcome = runLumio(mode.prefix, mode.arguments + "--interpret --frames 9 --size 100x80 --input '" +
                                                          std::string(RESIZE_INPUT) + "' --png '" + (dir / mode.name).string() +
                                                          "' '" + movie + "'");
        ASSERT_EQ(outcome.status, 0) << mode.name << ": " << outcome.errors;
    }
    for (size_t m = 1; m < modes.size(); ++m) {
        for (int frame = 0; frame < 9; ++frame) {
            const std::string name = "frame-00000" + std::to_string(frame) + ".png";
            int status = -1;
            const std::string differing = shelltest::commandOutput(
                "compare -metric AE '" + (dir / "headless" / name).string() + "' '" + (dir / modes[m].name / name).string() +
                    "' null: 2>&1",
                &status);
            EXPECT_EQ(differing, "0") << modes[m].name << " " << name;
        }
    }
}
#endif

// The first row of a picture with a dark pixel (the field's text), or -1.
int32_t firstDarkRow(const RgbaImage& image) {
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4] < 128) return y;
        }
    }
    return -1;
}

// The application's soft-keyboard behaviour: "pan" moves the stage up by 107 pixels when the keyboard
// covers the edited field (a window point above the keyboard then lands on the field, stage y 17, and
// the field's text shows that much higher), "none" leaves it in place. The movie is the text field
// editing test's, run from a bundle of its own.
TEST(HeadlessLaunchTest, SoftKeyboardBehaviourNoneKeepsTheStageInPlace) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "input.txt", "2 mouse down 20 170\n2 mouse up 20 170\n3 mouse down 20 170\n3 mouse up 20 170\n9 mouse move 20 60\n");
    std::vector<int32_t> textRows;
    for (const char* behaviour : {"pan", "none"}) {
        const fs::path bundle = dir / behaviour;
        write(bundle / "Info.plist", std::string("<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>CTSoftKeyboardBehavior</key><string>") +
                                         behaviour + "</string></dict></plist>\n");
        write(bundle / "META-INF" / "Nimbra" / "application.xml", kDescriptor);
        fs::copy_file(lumio::testing::buildPath("tests/player/text/native_edit.lmv"), bundle / "m.lmv");
        int status = -1;
        const std::string output = shelltest::commandOutput(
            "'" + lumio::testing::buildPath(LUMIO_COMMAND).string() +
                "' --headless --interpret --frames 12 --size 200x400 --png-every 11 --png '" + (bundle / "png").string() +
                "' --input '" + (dir / "input.txt").string() + "' '" + (bundle / "m.lmv").string() + "' 2>&1",
            &status);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("softKeyboardActivate contentTriggered"), std::string::npos) << behaviour << "\n" << output;
        EXPECT_EQ(output.find("move 17\n") != std::string::npos, std::string(behaviour) == "pan") << behaviour << "\n" << output;
        const std::optional<RgbaImage> picture = readPngFile(bundle / "png" / "frame-000011.png");
        ASSERT_TRUE(picture.has_value()) << behaviour;
        textRows.push_back(firstDarkRow(*picture));
    }
    EXPECT_GT(textRows[1], 150);
    EXPECT_EQ(textRows[0], textRows[1] - 107);
}

// The dark pixels' box {left, top, right, bottom} of a picture, all -1 without any.
std::array<int32_t, 4> darkBox(const RgbaImage& image) {
    std::array<int32_t, 4> box{-1, -1, -1, -1};
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4] >= 128) continue;
            if (box[0] < 0) box = {x, y, x, y};
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    }
    return box;
}

// While the host editor is open over the field, the field's own text is gone from the stage and the
// editor's shows in its place (a native single line, centred in the field's height), growing as it is
// typed into; once Return ends the session the field draws its text again where it did before.
TEST(HeadlessLaunchTest, TheEditorShowsTheFieldsTextWhileItIsOpen) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    write(dir / "input.txt",
          "2 mouse down 20 170\n2 mouse up 20 170\n3 mouse down 20 170\n3 mouse up 20 170\n5 text \"xyz\"\n"
          "8 key down enter\n8 key up enter\n");
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + lumio::testing::buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --frames 20 --size 200x400 --png '" +
            (dir / "png").string() + "' --input '" + (dir / "input.txt").string() + "' '" +
            lumio::testing::buildPath("tests/player/text/native_edit.lmv").string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    const auto boxAt = [&](int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        const std::optional<RgbaImage> picture = readPngFile(dir / "png" / name);
        return picture ? darkBox(*picture) : std::array<int32_t, 4>{-2, -2, -2, -2};
    };
    const std::array<int32_t, 4> field = boxAt(1);  // "ab", drawn by the field
    const std::array<int32_t, 4> opened = boxAt(4);  // "ab", drawn by the editor
    const std::array<int32_t, 4> typed = boxAt(6);   // "abxyz", drawn by the editor
    const std::array<int32_t, 4> closed = boxAt(19);  // "abxyz", drawn by the field again, the stage in place
    ASSERT_GE(field[0], 0);
    ASSERT_GE(opened[0], 0) << "nothing shows the text while the editor is open";
    EXPECT_GT(opened[1], field[1] + 3) << "the field's own text still shows under the editor";
    EXPECT_NEAR(opened[2] - opened[0], field[2] - field[0], 2);
    EXPECT_EQ(typed[1], opened[1]);
    EXPECT_GT(typed[2] - typed[0], 2 * (opened[2] - opened[0]));
    EXPECT_EQ(closed[1], field[1]);
    EXPECT_EQ(closed[0], field[0]);
    EXPECT_NEAR(closed[2] - closed[0], typed[2] - typed[0], 2);
}

}  // namespace
}  // namespace host
