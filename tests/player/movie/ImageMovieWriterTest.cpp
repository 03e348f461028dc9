#include "player/movie/ImageMovieWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "player/movie/LmvWriter.h"
#include "player/movie/ScriptPlayer.h"
#include "render/stage3d/zud/ZudImage.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// An image made by ImageMagick.
std::vector<uint8_t> magickImage(const std::string& arguments) { return bytesOf(commandOutput("convert " + arguments)); }

// lmvc's dump of movie bytes.
std::string dumpOf(const std::vector<uint8_t>& movie, const std::string& name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    const std::string dump = commandOutput(buildPath(LMVC_COMMAND).string() + " --dump " + file.string());
    std::filesystem::remove(file);
    return dump;
}

std::vector<uint8_t> fixtureImage(const std::string& name) {
    return readFileBytes(std::filesystem::path(sourcePath(__FILE__)).parent_path().parent_path().parent_path() / "render" /
                         "bitmap" / "fixtures" / name);
}

TEST(ImageMovieWriterTest, AOnePixelPngForALoaderInAVersion10Movie) {
    const std::vector<uint8_t> png = magickImage("-size 1x1 xc:red png:-");
    ASSERT_GT(png.size(), 8u);
    const std::optional<std::vector<uint8_t>> movie = writeImageMovie(png, ContentKind::Png, {10, true, 0});
    ASSERT_TRUE(movie.has_value());
    const auto n = static_cast<uint32_t>(png.size());
    const uint32_t total = 21 + 10 + 14 + n + 15 + 2;
    std::vector<uint8_t> expected = {'F', 'W', 'S', 0x0A, uint8_t(total), uint8_t(total >> 8), 0, 0,
                                     // RECT {0, 20, 0, 20} in 15-bit fields, frame rate 12, one frame
                                     0x78, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0C, 0x01, 0x00,
                                     // FileAttributes, long header: script version 3
                                     0x7F, 0x11, 0x04, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
                                     // DefineBitsJPEG4, long header: id 1, alpha offset, deblocking 0
                                     0xBF, 0x16, uint8_t(n + 8), uint8_t((n + 8) >> 8), 0, 0, 0x01, 0x00,
                                     uint8_t(n + 2), uint8_t((n + 2) >> 8), 0, 0, 0x00, 0x00};
    expected.insert(expected.end(), png.begin(), png.end());
    // PlaceBitmap, short header: id 1, depth 1, the RECT; ShowFrame; no End tag.
    const std::vector<uint8_t> tail = {0x4D, 0x15, 0x01, 0x00, 0x01, 0x00, 0x78, 0x00, 0x00, 0x02,
                                       0x80, 0x00, 0x00, 0x0A, 0x00, 0x40, 0x00};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(*movie, expected);
    EXPECT_NE(dumpOf(*movie, "wrapped_png.lmv").find("FWS version 10 length " + std::to_string(total) + " frame [0,20,0,20] rate 12 frames 1"),
              std::string::npos);
}

TEST(ImageMovieWriterTest, TheLegacyFormOfAJpegInAVersion6Movie) {
    const std::vector<uint8_t> jpeg = fixtureImage("jpeg_420.jpg");
    const std::optional<std::vector<uint8_t>> movie = writeImageMovie(jpeg, ContentKind::Jpeg, {6, false, 0});
    ASSERT_TRUE(movie.has_value());
    const std::string dump = dumpOf(*movie, "wrapped_jpeg.lmv");
    for (const char* expected : {"FWS version 6 ", " 21 DefineBitsJPEG2 ", " 2 DefineShape ", " 26 PlaceObject2 ", " 1 ShowFrame "}) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    }
    EXPECT_EQ(dump.find(" End "), std::string::npos) << dump;
}

// The movie's frame is the image's size in twips, as ImageMagick reads it; an unreadable header
// writes nothing.
TEST(ImageMovieWriterTest, TheFrameIsTheImageSize) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        ContentKind kind;
    };
    const Case cases[] = {
        {"png", magickImage("-size 37x23 xc:blue png:-"), ContentKind::Png},
        {"jpeg", fixtureImage("jpeg_420.jpg"), ContentKind::Jpeg},
        {"gif", fixtureImage("gif_offset.gif"), ContentKind::Gif},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / (std::string("wrapped.") + c.name);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.image.data()), std::streamsize(c.image.size()));
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(commandOutput("identify -format '%W %H' " + file.string() + "[0]").c_str(), "%d %d", &width, &height), 2);
        std::filesystem::remove(file);
        const std::optional<std::vector<uint8_t>> movie = writeImageMovie(c.image, c.kind, {10, true, 0});
        ASSERT_TRUE(movie.has_value()) << c.name;
        RecordingMovieHost host;
        ScriptPlayer parsed(host, "wrapped.lmv");
        parsed.pushData(movie->data(), static_cast<int32_t>(movie->size()));
        EXPECT_EQ(parsed.frameRect().xmax, width * 20) << c.name;
        EXPECT_EQ(parsed.frameRect().ymax, height * 20) << c.name;

        const std::vector<uint8_t> cut(c.image.begin(), c.image.begin() + 12);
        EXPECT_FALSE(writeImageMovie(cut, c.kind, {10, true, 0}).has_value()) << c.name;
    }
}

// A Loader's image of every kind becomes a movie of its size: a JPEG at most the host's largest bitmap,
// JPEG XR at the size its codec's own decoder gave the fixture, ZUD at its preview's size (the 16 x 16
// texture's three encodings side by side, its smaller levels in a row below) and only while the player
// reads ZUD files.
TEST(ImageMovieWriterTest, ALoadersImageOfEveryKindBecomesAMovieOfItsSize) {
    const std::vector<uint8_t> jxrPicture = fixtureImage("jxr_bgr24.argb");
    ASSERT_GE(jxrPicture.size(), 8u);
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        int32_t maxWidth;
        bool readsZud;
        ContentKind kind;
        int32_t width;
        int32_t height;
    };
    const std::filesystem::path zudFixtures =
        std::filesystem::path(sourcePath(__FILE__)).parent_path().parent_path().parent_path() / "api" / "display3D" / "fixtures";
    const Case cases[] = {
        {"jpeg", fixtureImage("jpeg_420.jpg"), INT32_MAX, false, ContentKind::Jpeg, 64, 48},
        {"jpeg capped", fixtureImage("jpeg_420.jpg"), 40, false, ContentKind::Jpeg, 40, 40},
        {"jpeg xr", fixtureImage("jxr_bgr24.jxr"), 16, false, ContentKind::JpegXr, jxrPicture[0] | jxrPicture[1] << 8,
         jxrPicture[4] | jxrPicture[5] << 8},
        {"zud", readFileBytes(zudFixtures / "zud_alpha.zud"), INT32_MAX, true, ContentKind::Zud, 3 * 16, 16 + 8},
        {"zud unread", readFileBytes(zudFixtures / "zud_alpha.zud"), INT32_MAX, false, ContentKind::Zud, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMovieHost host;
        host.maxWidth = host.maxHeight = c.maxWidth;
        if (c.readsZud) host.zudFiles = &zudImageFileDecoder();
        RecordingLoader loader;
        ScriptPlayer movie(host, c.name, &loader);
        pushInChunks(movie, c.image, 1000);
        EXPECT_EQ(movie.contentKind(), c.kind);
        EXPECT_EQ(loader.completions, 1);
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(movie.getFrameSize(width, height), c.width >= 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(movie.dictionary().find(kWrappedImageId) != nullptr, c.width >= 0);
    }
}

// The Loader's deblocking strength goes into the image's DefineBitsJPEG4 tag in 1/256 steps.
TEST(ImageMovieWriterTest, TheLoadersDeblockingStrengthReachesTheImageTag) {
    const std::vector<uint8_t> png = magickImage("-size 1x1 xc:red png:-");
    for (const auto& [strength, expected] : {std::pair{0.0, 0}, std::pair{0.5, 128}, std::pair{1.25, 320}}) {
        RecordingMovieHost host;
        RecordingLoader loader;
        loader.deblocking = strength;
        ScriptPlayer movie(host, "deblocked.png", &loader);
        pushInChunks(movie, png, 4096);
        ASSERT_EQ(movie.status(), LoadStatus::Ok);
        // File header, RECT, rate and count (21 bytes), FileAttributes (10), the tag header, id, alpha offset.
        const uint8_t* deblock = movie.dataBlock()->data() + 21 + 10 + 6 + 2 + 4;
        EXPECT_EQ(deblock[0] | deblock[1] << 8, expected) << strength;
    }
}

// A movie that would pass 2^31 - 1 bytes fails its writer instead of growing: nothing is read or kept.
TEST(ImageMovieWriterTest, TheWriterRefusesToPassTheSizeLimit) {
    LmvWriter out;
    out.writeU32(0);
    const uint8_t byte = 0;
    out.writeBytes(&byte, LmvWriter::kMaxBytes);
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.length(), 4);
    out.writeU8(1);
    EXPECT_EQ(out.length(), 4);
}

}  // namespace
}  // namespace lumio::testing
