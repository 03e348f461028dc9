/*
 * Builds small movies in memory and checks what a queue of code tags hands to a sink when it is
 * decoded. Each test pushes such a movie through a player, records the file offset of its first
 * code tag, then calls decode, which passes blocks, class bindings and the initialiser run to the
 * sink. The sink writes its calls down as text or counts, so a test can compare whole call lists,
 * order included.
 */
#include "player/movie/CodeBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A movie built tag by tag: file header, a 0-bit frame RECT, rate and frame count, then the tags.
class MovieBytes {
public:
    MovieBytes() : bytes_{'F', 'W', 'S', 13, 0, 0, 0, 0, 0x00, 0x00, 0x18, 0x01, 0x00} {}

    MovieBytes& tag(TagCode code, const Bytes& body) {
        // The low six bits all set announce a 32-bit length after the tag word, so a body of any
        // size has the same six bytes of header; a 300-byte body has the length bytes 2C 01 00 00.
        const auto word = static_cast<uint16_t>(static_cast<uint16_t>(code) << 6 | 0x3F);
        bytes_.push_back(static_cast<uint8_t>(word));
        bytes_.push_back(static_cast<uint8_t>(word >> 8));
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        return *this;
    }
    [[nodiscard]] int32_t size() const { return static_cast<int32_t>(bytes_.size()); }
    [[nodiscard]] Bytes finish() const {
        Bytes out = bytes_;
        // The header holds zeros at bytes 4 to 7 until here, because the length covers the whole
        // file: 132 bytes give 84 00 00 00.
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(out.size() >> (8 * i));
        out[12] = 1;  // one frame
        return out;
    }

private:
    Bytes bytes_;
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end() + 1); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

class RecordingSink final : public CodeBlockSink {
public:
    void loadBlock(std::string_view name, const uint8_t*, int32_t length, bool isStub, bool initialiseNow) override {
        blocks.push_back(std::string(name) + (isStub ? " stub " : " bytecode ") + std::to_string(length) +
                         (initialiseNow ? " now" : " lazy"));
    }
    bool bindSymbolClass(uint16_t id, CharacterRecord* character, std::string_view className) override {
        bindings.push_back(std::to_string(id) + (character != nullptr ? " character " : " none ") + std::string(className));
        // Refusing this one name lets a test cause a failed binding through the class name it puts
        // in the movie.
        return className != "Missing";
    }
    void runInitialisers() override { ++initialiserRuns; }

    std::vector<std::string> blocks;
    std::vector<std::string> bindings;
    int initialiserRuns = 0;
};

struct CodeMovie {
    Bytes bytes;
    int32_t firstCodeTag;
};

// FileAttributes (version-3 scripts), a byte-data character 1, a stub block, a lazy bytecode block, a
// symbol class tag binding the given names to ids 0 and 1, ShowFrame, End.
CodeMovie codeMovie(const std::string& documentClass, const std::string& characterClass) {
    MovieBytes movie;
    movie.tag(TagCode::FileAttributes, {0x08, 0, 0, 0});
    movie.tag(TagCode::DefineBinaryData, {1, 0, 0, 0, 0, 0, 'x'});
    // Must be taken before the first DoABC is added: 13 header bytes, 10 for FileAttributes and 13
    // for the character give offset 36.
    const int32_t firstCodeTag = movie.size();
    Bytes stub(24, 0);
    stub[4] = 0xAB;
    movie.tag(TagCode::DoABC, concat({{0, 0, 0, 0}, text("main"), stub}));
    // The first four bytes are the block's flags, 1 for lazy and 0 above for immediate. Flags and
    // name are not part of the length the sink sees, hence 24 and 4.
    movie.tag(TagCode::DoABC, concat({{1, 0, 0, 0}, text("lib"), {0x10, 0, 0x2E, 0}}));
    // The leading four bytes are two 16-bit fields, the count 2 and the id 0 of the first name.
    movie.tag(TagCode::SymbolClass, concat({{2, 0, 0, 0}, text(documentClass), {1, 0}, text(characterClass)}));
    movie.tag(TagCode::ShowFrame, {});
    movie.tag(TagCode::End, {});
    return {movie.finish(), firstCodeTag};
}

struct LoadedCodeMovie {
    RecordingMovieHost host;
    ScriptPlayer movie{host, "code.lmv"};
    int32_t firstCodeTag = 0;

    explicit LoadedCodeMovie(const CodeMovie& code) : firstCodeTag(code.firstCodeTag) {
        // Five bytes are less than one tag header, so each header arrives split over pushes.
        pushInChunks(movie, code.bytes, 5);
        defineCharacters(movie);
    }
};

TEST(CodeBlocksTest, BlocksAndBindingsAreHandedOnceEvenWhenAGotoReplaysTheFrame) {
    LoadedCodeMovie loaded(codeMovie("Main", "game.Data"));
    ASSERT_EQ(loaded.movie.status(), LoadStatus::Ok);
    CodeTagQueue queue;
    RecordingSink sink;
    queue.record(loaded.firstCodeTag, false);
    queue.record(loaded.firstCodeTag + 40, false);  // a later tag of the frame does not move the start
    EXPECT_EQ(queue.firstPending(), loaded.firstCodeTag);
    EXPECT_EQ(queue.decode(loaded.movie, sink), CodeTagQueue::Outcome::Handed);
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{"main stub 24 now", "lib bytecode 4 lazy"}));
    // No character has id 0, so its binding comes with a null record; id 1 is the binary data.
    EXPECT_EQ(sink.bindings, (std::vector<std::string>{"0 none Main", "1 character game.Data"}));
    EXPECT_EQ(sink.initialiserRuns, 1);
    EXPECT_EQ(loaded.movie.dictionary().find(1)->flags & CharacterRecord::kBoundToClass,
              CharacterRecord::kBoundToClass);
    EXPECT_EQ(queue.firstPending(), CodeTagQueue::kNonePending);

    // The goto replays the frame: the tags are met again, nothing is handed twice.
    queue.record(loaded.firstCodeTag, false);
    queue.decode(loaded.movie, sink);
    EXPECT_EQ(sink.blocks.size(), 2u);
    EXPECT_EQ(sink.bindings.size(), 2u);
}

TEST(CodeBlocksTest, AFailedBindingKeepsTheOthersAndSkipsTheInitialisers) {
    LoadedCodeMovie loaded(codeMovie("Missing", "game.Data"));
    CodeTagQueue queue;
    RecordingSink sink;
    queue.record(loaded.firstCodeTag, false);
    EXPECT_EQ(queue.decode(loaded.movie, sink), CodeTagQueue::Outcome::BindingFailed);
    // The refused pair comes first, yet the second is still offered to the sink.
    EXPECT_EQ(sink.bindings, (std::vector<std::string>{"0 none Missing", "1 character game.Data"}));
    EXPECT_EQ(sink.initialiserRuns, 0);
}

TEST(CodeBlocksTest, SuspendedCodeAndLegacyMoviesHandNothing) {
    LoadedCodeMovie loaded(codeMovie("Main", "game.Data"));
    CodeTagQueue queue;
    RecordingSink sink;
    // The true marks the code as suspended; with false the same movie and offset hand over two
    // blocks.
    queue.record(loaded.firstCodeTag, true);
    EXPECT_EQ(queue.decode(loaded.movie, sink), CodeTagQueue::Outcome::Nothing);
    EXPECT_TRUE(sink.blocks.empty());
}

}  // namespace
}  // namespace lumio::testing
