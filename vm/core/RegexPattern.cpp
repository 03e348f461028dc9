#include "vm/core/RegexPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace vexcore {

namespace {

// Options every pattern of the engine is compiled with.
constexpr uint32_t kAlwaysOn = PCRE2_UCP | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS;

static_assert(RegexPattern::kDefaultOptions == PCRE2_UTF);

pcre2_code* codeOf(void* code) { return static_cast<pcre2_code*>(code); }

}  // namespace

RegexPattern::~RegexPattern() { pcre2_code_free(codeOf(code_)); }

std::unique_ptr<RegexPattern> RegexPattern::compile(std::string_view pattern, uint32_t options,
                                                    std::string& errorMessage) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options | kAlwaysOn, &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        const int length = pcre2_get_error_message(errorCode, message, sizeof message);
        errorMessage.assign(reinterpret_cast<const char*>(message), length > 0 ? static_cast<std::size_t>(length) : 0);
        return nullptr;
    }
    return std::unique_ptr<RegexPattern>(new RegexPattern(code));
}

int32_t RegexPattern::match(std::string_view subject, std::size_t startOffset, uint32_t options) const {
    pcre2_match_data* matchData = pcre2_match_data_create_from_pattern(codeOf(code_), nullptr);
    if (matchData == nullptr) return PCRE2_ERROR_NOMEMORY;
    const int result = pcre2_match(codeOf(code_), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                                   startOffset, options, matchData, nullptr);
    pcre2_match_data_free(matchData);
    return result;
}

}  // namespace vexcore
