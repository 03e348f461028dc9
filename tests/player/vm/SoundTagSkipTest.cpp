// A script sound's MP3 data behind a leading ID3v2 tag: the whole tag, its footer included, is stepped
// over also when the tag reader would not read it, so no frame is looked for inside the tag. The tag
// is announced only when the reader reads it.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "api/media/SoundObject.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScopeChain.h"

namespace lumio::testing {
namespace {

using namespace std::string_literals;

std::string soundTagSyncsafe(uint32_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F), static_cast<char>((n >> 7) & 0x7F),
            static_cast<char>(n & 0x7F)};
}

// A tag of that version and flags whose private frame holds the header of a 22.05 kHz frame, with a
// footer when the flags say so.
std::string taggedStart(int version, uint8_t flags) {
    const std::string priv = "owner\0\xFF\xF3\x80\x00"s + std::string(20, '\0');
    const std::string body = "PRIV"s + soundTagSyncsafe(static_cast<uint32_t>(priv.size())) + "\0\0"s + priv;
    const std::string header = static_cast<char>(version) + "\0"s + static_cast<char>(flags) +
                               soundTagSyncsafe(static_cast<uint32_t>(body.size()));
    return "ID3" + header + body + ((flags & 0x10) != 0 ? "3DI" + header : "");
}

class SoundTagSkipTest : public PlayerVmFixture {};

TEST_F(SoundTagSkipTest, SkipsTheWholeTagWhateverItsFlags) {
    // Two 128 kbps 44.1 kHz frames of 417 bytes.
    const std::string frame = "\xFF\xFB\x90\x00"s + std::string(413, '\0');
    struct Case {
        const char* what;
        int version;
        uint8_t flags;
        bool announced;
    };
    const Case cases[] = {
        {"version 3", 3, 0x00, true},
        {"footer", 4, 0x10, true},
        {"experimental flag", 3, 0x20, false},
        {"footer and experimental flag", 4, 0x30, false},
        {"version 5", 5, 0x00, false},
    };
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::BlockEnv* api = core.apiClasses().get(ApiClass::SoundChannel)->vtable()->scope()->blockEnv();
                  const QualifiedClassName names[] = {{"lumio.media", "Sound"}};
                  vexcore::ClassClosure* soundClass = nullptr;
                  resolveClasses(*core.engineToplevel(), api, names, std::span(&soundClass, 1));
                  for (const Case& c : cases) {
                      auto* sound = static_cast<vexcore::SoundObject*>(soundClass->constructEmpty());
                      const std::string start = taggedStart(c.version, c.flags);
                      const std::string data = start + frame + frame;
                      ASSERT_TRUE(sound->appendData(reinterpret_cast<const uint8_t*>(data.data()),
                                                    static_cast<int32_t>(data.size())));
                      EXPECT_EQ(sound->dataOffset(), static_cast<int32_t>(start.size())) << c.what;
                      EXPECT_EQ(sound->scanLength(), 2 * 1152) << c.what;
                      EXPECT_EQ(sound->takeId3Pending(), c.announced) << c.what;
                  }
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
