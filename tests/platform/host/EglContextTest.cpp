#include "platform/host/EglContext.h"

#include "platform/gl/EGLLibrary.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LayerStorage.h"
#include "platform/host/PngFrameSink.h"
#include "tests/shell/ShellTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>
#include <thread>

namespace host {
namespace {

class EglContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = EglDisplay::openHeadless();
        ASSERT_TRUE(opened.display) << opened.error;
        display_ = std::move(opened.display);
    }
    std::unique_ptr<EglDisplay> display_;
};

// The GPU engines get OpenGL ES 3 on Mesa, the CPU engine OpenGL ES 2, and a version the driver refuses falls back to the next one asked for.
TEST_F(EglContextTest, VersionsAndFallback) {
    struct Case {
        int engineType;
        int major;
    };
    for (const Case c : {Case{1, 2}, Case{3, 3}, Case{4, 3}}) {
        auto context = EglContext::createForEngine(*display_, c.engineType);
        ASSERT_TRUE(context) << "engine " << c.engineType;
        EXPECT_EQ(context->majorVersion(), c.major);
        ASSERT_TRUE(context->makeCurrent());
        // A driver may answer a request for 2 with a later compatible version, never an earlier one.
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_EQ(version.rfind("OpenGL ES ", 0), 0u) << version;
        EXPECT_GE(std::atoi(version.c_str() + 10), c.major) << version;
    }
    constexpr std::array kUnknownFirst{9, 2};
    auto fallback = EglContext::create(*display_, kUnknownFirst);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->majorVersion(), 2);
    constexpr std::array kOnlyUnknown{9};
    EXPECT_FALSE(EglContext::create(*display_, kOnlyUnknown));
}

// Every opener shares the process's display: one owner letting go of its display leaves the contexts
// made on another working (terminating the shared display would end them).
TEST_F(EglContextTest, AnotherOwnersDisplayGoingLeavesContextsWorking) {
    auto context = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(context);
    {
        auto other = EglDisplay::openHeadless();
        ASSERT_TRUE(other.display) << other.error;
        EXPECT_EQ(other.display->handle(), display_->handle());
    }
    ASSERT_TRUE(context->makeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<uint8_t, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

// Making a context current again is free once it is current, so the thread's record must follow every
// change: after another context, a release, another owner's display going, and a destroyed context
// (whose handle the driver may give a new one), the context asked for is the one the driver has.
TEST_F(EglContextTest, MakingCurrentFollowsEveryChangeOfTheThreadsContext) {
    auto first = EglContext::createForEngine(*display_, 3);
    auto second = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(first && second);
    const auto current = [] { return lumio::egl().GetCurrentContext(); };
    ASSERT_TRUE(first->makeCurrent());
    EXPECT_EQ(current(), first->handle());
    ASSERT_TRUE(second->makeCurrent());
    EXPECT_EQ(current(), second->handle());
    ASSERT_TRUE(first->makeCurrent());
    EXPECT_EQ(current(), first->handle());
    EglContext::releaseCurrent(*display_);
    EXPECT_EQ(current(), EGL_NO_CONTEXT);
    ASSERT_TRUE(first->makeCurrent());
    EXPECT_EQ(current(), first->handle());
    { auto other = EglDisplay::openHeadless(); }
    EXPECT_EQ(current(), EGL_NO_CONTEXT);
    ASSERT_TRUE(first->makeCurrent());
    EXPECT_EQ(current(), first->handle());
    first.reset();
    EXPECT_EQ(current(), EGL_NO_CONTEXT);
    auto third = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(third);
    ASSERT_TRUE(third->makeCurrent());
    EXPECT_EQ(current(), third->handle());
}

// A picture placed in the layer lands with its top left corner at the given point (the part that fits),
// and the layer is black outside a rectangle when asked: a 4 x 3 layer, a 2 x 2 picture at (1, 2)
// whose lower row falls off, black outside (1, 2)-(3, 3).
TEST_F(EglContextTest, PicturesArePlacedInTheLayerWithBlackOutside) {
    class Capture final : public FrameSink {
    public:
        void writeFrame(uint64_t, int32_t, int32_t, std::span<const uint8_t> rgba) override { pixels.assign(rgba.begin(), rgba.end()); }
        std::vector<uint8_t> pixels;
    };
    auto context = EglContext::createForEngine(*display_, 1);
    ASSERT_TRUE(context && context->makeCurrent());
    // The same on an OpenGL ES layer, on one in memory, and on one drawn in memory then moved onto a
    // framebuffer.
    enum class Kind { framebuffer, memory, moved };
    for (const Kind kind : {Kind::framebuffer, Kind::memory, Kind::moved}) {
        const int shown = static_cast<int>(kind);
        auto layer = kind == Kind::framebuffer ? LayerStorage::create(4, 3) : LayerStorage::createInMemory(4, 3);
        ASSERT_TRUE(layer);
        ASSERT_TRUE(layer->resize(4, 3));  // white
        // Bottom row first: the lower row blue, the upper row red.
        const std::vector<uint8_t> picture{0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        layer->write(1, 2, 2, 2, picture);
        layer->blackOutside(1, 2, 3, 3);
        if (kind == Kind::moved) {
            ASSERT_TRUE(layer->moveToFramebuffer());
            ASSERT_FALSE(layer->inMemory());
        }
        Capture capture;
        layer->present(0, {&capture});
        // Top row first: 'k' black, 'r' red.
        const std::string expected = "kkkk" "kkkk" "krrk";
        ASSERT_EQ(capture.pixels.size(), 48u);
        for (size_t i = 0; i < expected.size(); ++i) {
            const uint8_t red = expected[i] == 'r' ? 255 : 0;
            EXPECT_EQ(capture.pixels[i * 4], red) << shown << " " << i;
            EXPECT_EQ(capture.pixels[i * 4 + 2], 0) << shown << " " << i;
            EXPECT_EQ(capture.pixels[i * 4 + 3], 255) << shown << " " << i;
        }
    }
}

// A framebuffer's picture copied into the layer on the GPU lands where write() puts the same pixels,
// for a source holding its bottom row first and one holding its top row first, and for pictures that
// fit, are cut at each edge or fall off the 5 x 4 layer; after a copy over the whole layer (which the
// layer keeps in the source's row order) written pictures, copies and read-backs still land upright.
// A layer in memory refuses the copy.
TEST_F(EglContextTest, FramebufferCopiesArePlacedAsWrittenPictures) {
    class Capture final : public FrameSink {
    public:
        void writeFrame(uint64_t, int32_t, int32_t, std::span<const uint8_t> rgba) override { pixels.assign(rgba.begin(), rgba.end()); }
        std::vector<uint8_t> pixels;
    };
    auto context = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(context && context->makeCurrent());
    // A source of every pixel its own colour: its framebuffer, its pixels in the order GL keeps its rows,
    // and the same rows in the other order.
    struct Source {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> mirrored;
    };
    const auto makeSource = [](int32_t width, int32_t height, uint8_t seed) {
        Source made{0, 0, width, height, {}, {}};
        for (int32_t i = 0; i < width * height; ++i) {
            made.stored.insert(made.stored.end(), {uint8_t(seed + 40 * i), uint8_t(200 - 30 * i), uint8_t(7 * i), 255});
        }
        for (int32_t row = height - 1; row >= 0; --row) {
            made.mirrored.insert(made.mirrored.end(), made.stored.begin() + row * width * 4, made.stored.begin() + (row + 1) * width * 4);
        }
        glGenTextures(1, &made.texture);
        glBindTexture(GL_TEXTURE_2D, made.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, made.stored.data());
        glGenFramebuffers(1, &made.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.texture, 0);
        return made;
    };
    const Source small = makeSource(3, 2, 0);
    const Source whole = makeSource(5, 4, 9);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // The same picture copied into one layer and written into another: both read back alike.
    const auto place = [](LayerStorage& copied, LayerStorage& written, const Source& source, int32_t left, int32_t top,
                          bool topRowFirst) {
        ASSERT_TRUE(copied.copyFramebuffer(source.framebuffer, left, top, source.width, source.height, topRowFirst));
        written.write(left, top, source.width, source.height, topRowFirst ? source.mirrored : source.stored);
    };
    const auto expectAlike = [](LayerStorage& copied, LayerStorage& written, const std::string& what) {
        Capture fromCopy;
        Capture fromWrite;
        copied.present(0, {&fromCopy});
        written.present(0, {&fromWrite});
        EXPECT_EQ(fromCopy.pixels, fromWrite.pixels) << what;
    };
    struct Case {
        int32_t left, top;
    };
    const std::array cases{Case{1, 1}, Case{-1, -1}, Case{3, 3}, Case{0, 2}, Case{6, 0}, Case{0, -5}};
    for (const bool wholeFirst : {false, true}) {
        for (const bool topRowFirst : {false, true}) {
            for (const Case& c : cases) {
                auto copied = LayerStorage::create(5, 4);
                auto written = LayerStorage::create(5, 4);
                ASSERT_TRUE(copied && written);
                ASSERT_TRUE(copied->resize(5, 4));
                ASSERT_TRUE(written->resize(5, 4));
                if (wholeFirst) place(*copied, *written, whole, 0, 0, true);
                // A scissor left on by the caller does not cut the copy.
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, 1, 1);
                place(*copied, *written, small, c.left, c.top, topRowFirst);
                EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
                glDisable(GL_SCISSOR_TEST);
                // A picture written over the copies lands upright too.
                const std::vector<uint8_t> dot{1, 2, 3, 255, 4, 5, 6, 255};
                copied->write(3, 1, 1, 2, dot);
                written->write(3, 1, 1, 2, dot);
                expectAlike(*copied, *written,
                            std::to_string(wholeFirst) + std::to_string(topRowFirst) + " at " + std::to_string(c.left) + "," +
                                std::to_string(c.top));
            }
        }
    }
    auto memory = LayerStorage::createInMemory(5, 4);
    EXPECT_FALSE(memory->copyFramebuffer(small.framebuffer, 0, 0, small.width, small.height, false));
    // A layer nobody shows takes neither copies nor pictures (it stays white) and leaves the source
    // bound, as a copy does.
    auto unshown = LayerStorage::create(5, 4);
    ASSERT_TRUE(unshown && unshown->resize(5, 4));
    unshown->setShown(false);
    ASSERT_TRUE(unshown->copyFramebuffer(whole.framebuffer, 0, 0, whole.width, whole.height, false));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), whole.framebuffer);
    unshown->write(0, 0, small.width, small.height, small.stored);
    Capture untouched;
    unshown->present(0, {&untouched});
    EXPECT_EQ(untouched.pixels, std::vector<uint8_t>(5 * 4 * 4, 0xff));
    for (const Source* source : {&small, &whole}) {
        glDeleteFramebuffers(1, &source->framebuffer);
        glDeleteTextures(1, &source->texture);
    }
}

// A frame no sink takes is not handed to any; a sink that takes it gets it, one that does not, not.
TEST_F(EglContextTest, FramesNoSinkTakesAreNotPresented) {
    class Choosy final : public FrameSink {
    public:
        explicit Choosy(uint64_t taken) : taken_(taken) {}
        [[nodiscard]] bool wantsFrame(uint64_t frame) const override { return frame == taken_; }
        void writeFrame(uint64_t frame, int32_t, int32_t, std::span<const uint8_t>) override { frames.push_back(frame); }
        std::vector<uint64_t> frames;

    private:
        uint64_t taken_;
    };
    auto context = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(context && context->makeCurrent());
    auto layer = LayerStorage::create(2, 2);
    ASSERT_TRUE(layer);
    Choosy second(2);
    Choosy third(3);
    for (uint64_t frame = 0; frame < 5; ++frame) layer->present(frame, {&second, nullptr, &third});
    EXPECT_EQ(second.frames, std::vector<uint64_t>{2});
    EXPECT_EQ(third.frames, std::vector<uint64_t>{3});
}

// A CPU-engine host has no context and its layer is in memory until asked for one; then it has one,
// current, the layer on it.
TEST_F(EglContextTest, TheCpuEngineHostOpensItsContextOnFirstNeed) {
    HeadlessSettings settings;
    settings.size = {4, 3};
    auto created = HeadlessHost::create(std::move(settings));
    ASSERT_TRUE(created.host) << created.error;
    HeadlessHost& host = *created.host;
    EXPECT_EQ(host.context(), nullptr);
    EXPECT_EQ(host.display(), nullptr);
    EXPECT_TRUE(host.layer().inMemory());
    const EglContext* opened = host.openContext();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(host.context(), opened);
    EXPECT_EQ(opened->majorVersion(), 2);
    EXPECT_FALSE(host.layer().inMemory());
    EXPECT_EQ(host.openContext(), opened);
}

// A texture made in one context is seen from a context of its share group, on another thread too, and
// not from a context outside it.
TEST_F(EglContextTest, ShareGroups) {
    auto main = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(main && main->makeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glFinish();
    auto upload = EglContext::createForEngine(*display_, 3, main.get());
    auto separate = EglContext::createForEngine(*display_, 3);
    ASSERT_TRUE(upload && separate);
    bool seenByShared = false;
    std::thread uploader([&] {
        if (upload->makeCurrent()) seenByShared = glIsTexture(texture) == GL_TRUE;
        EglContext::releaseCurrent(*display_);
    });
    uploader.join();
    EXPECT_TRUE(seenByShared);
    ASSERT_TRUE(separate->makeCurrent());
    EXPECT_FALSE(glIsTexture(texture));
}

// Background-only frames presented to PNG files equal the pictures ImageMagick makes of the same colour
// (compare counts no differing pixel), for both context versions and several sizes.
TEST_F(EglContextTest, PresentedBackgroundsMatchImageMagick) {
    struct Case {
        int engineType;
        int32_t width;
        int32_t height;
        uint8_t red, green, blue;
    };
    const std::array cases{Case{1, 64, 48, 255, 128, 0}, Case{3, 33, 17, 0, 0, 0}, Case{3, 1, 1, 255, 255, 255},
                           Case{1, 7, 90, 18, 52, 86}};
    shelltest::ScratchDirectory scratch;
    std::string commands;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        auto context = EglContext::createForEngine(*display_, c.engineType);
        ASSERT_TRUE(context && context->makeCurrent());
        auto layer = LayerStorage::create(c.width, c.height);
        ASSERT_TRUE(layer);
        layer->bind();
        glClearColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        PngFrameSink sink(scratch.path() / std::to_string(i), 1);
        layer->present(4, {&sink});
        ASSERT_FALSE(sink.firstError()) << *sink.firstError();
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", c.red, c.green, c.blue);
        const auto reference = scratch.path() / (std::to_string(i) + "-reference.png");
        commands += "convert -size " + std::to_string(c.width) + "x" + std::to_string(c.height) + " 'xc:" + colour +
                    "' '" + reference.string() + "' && compare -metric AE '" + sink.pathOfFrame(4).string() + "' '" +
                    reference.string() + "' null: 2>&1; echo; ";
    }
    int status = -1;
    const std::string differing = shelltest::commandOutput(commands, &status);
    EXPECT_EQ(differing, std::string("0\n0\n0\n0\n"));
}

TEST_F(EglContextTest, PngEveryKthFrame) {
    shelltest::ScratchDirectory scratch;
    PngFrameSink sink(scratch.path(), 3);
    const std::array<uint8_t, 4> pixel{1, 2, 3, 255};
    for (uint64_t frame = 0; frame < 8; ++frame) sink.writeFrame(frame, 1, 1, pixel);
    sink.finish();
    for (uint64_t frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(std::filesystem::exists(sink.pathOfFrame(frame)), frame % 3 == 0) << frame;
    }
}

}  // namespace
}  // namespace host
