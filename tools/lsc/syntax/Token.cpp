#include "tools/lsc/syntax/Token.h"

#include <array>
#include <unordered_map>

namespace lsc {
namespace {

struct TokenInfo {
    std::string_view spelling;
    bool keyword;
};

constexpr std::array kTokenInfo = {
#define LSC_TOKEN(name, spelling) TokenInfo{spelling, false},
#define LSC_KEYWORD(name, spelling) TokenInfo{spelling, true},
#include "tools/lsc/syntax/TokenKinds.def"
#undef LSC_KEYWORD
#undef LSC_TOKEN
};

const std::unordered_map<std::string_view, TokenKind>& keywordTable() {
    static const std::unordered_map<std::string_view, TokenKind> table = [] {
        std::unordered_map<std::string_view, TokenKind> words;
        for (size_t i = 0; i < kTokenInfo.size(); ++i) {
            if (kTokenInfo[i].keyword) words.emplace(kTokenInfo[i].spelling, static_cast<TokenKind>(i));
        }
        return words;
    }();
    return table;
}

}  // namespace

std::string_view tokenSpelling(TokenKind kind) {
    size_t index = static_cast<size_t>(kind);
    return index < kTokenInfo.size() ? kTokenInfo[index].spelling : std::string_view("?");
}

bool isKeyword(TokenKind kind) {
    size_t index = static_cast<size_t>(kind);
    return index < kTokenInfo.size() && kTokenInfo[index].keyword;
}

TokenKind keywordFor(std::string_view word) {
    const auto& table = keywordTable();
    auto found = table.find(word);
    return found == table.end() ? TokenKind::Identifier : found->second;
}

}  // namespace lsc
