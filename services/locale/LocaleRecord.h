#pragma once

#include "services/locale/GlobalizationStatus.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumio::locale {

// Where one part of a parsed identifier lies in its text; offset -1 when the part is absent.
struct LocaleSpan {
    int32_t offset = -1;
    int32_t length = 0;

    [[nodiscard]] bool present() const { return offset >= 0; }
};

// One parsed locale identifier. Parsing normalises the text in place (separators, the case of each
// part) and records where each part lies; the likely script and region are filled from the
// likely-subtag tables. A record may carry the platform locale made for it, by its platform name.
class LocaleRecord {
public:
    // The parts getPart reads, by number.
    enum class Part : int32_t { Id, Language, Script, LikelyScript, Region, LikelyRegion, Variants };

    // The identifier's room with its terminator: a longer identifier is stored as empty text.
    static constexpr std::size_t idCapacity = 200;
    // The identifier of a record made without text.
    static constexpr std::string_view defaultId = "i-default";

    // A new record parsed from `id` ("i-default" when null); status 14 and null when it cannot be
    // allocated.
    [[nodiscard]] static LocaleRecord* create(const char* id, GlobalizationStatus* status);
    // A copy with its platform locale; a missing source gives a fresh "i-default" record.
    [[nodiscard]] static LocaleRecord* copy(const LocaleRecord* source, GlobalizationStatus* status);
    static void release(LocaleRecord* record);

    // The back end's text readers, by the buffer convention of copyLocaleText. An absent part reads
    // as empty text; a part number outside 0-6 or a missing record gives status 6.
    static int32_t getPart(const LocaleRecord* record, int32_t part, char* buffer, int32_t capacity,
                           GlobalizationStatus* status);
    // The script, or when it is absent the likely script with status -127; the same for the region.
    static int32_t scriptOrLikely(const LocaleRecord* record, char* buffer, int32_t capacity,
                                  GlobalizationStatus* status);
    static int32_t regionOrLikely(const LocaleRecord* record, char* buffer, int32_t capacity,
                                  GlobalizationStatus* status);
    static int32_t keywordCount(const LocaleRecord* record, GlobalizationStatus* status);
    // The index-th keyword name; status 10 past the end.
    static int32_t keywordName(const LocaleRecord* record, int32_t index, char* buffer, int32_t capacity,
                               GlobalizationStatus* status);
    // The value of keyword `name`; status 10 when it is absent, 2 when it has no "=".
    static int32_t keywordValue(const LocaleRecord* record, const char* name, char* buffer, int32_t capacity,
                                GlobalizationStatus* status);
    // 2 (right to left), 4 or 1 for the script or else the likely script.
    static int32_t scriptDirection(const LocaleRecord* record, GlobalizationStatus* status);

    [[nodiscard]] std::string_view id() const { return id_.data(); }
    [[nodiscard]] std::string_view part(Part which) const;
    [[nodiscard]] std::string_view keywordsText() const { return spanText(keywords_); }
    [[nodiscard]] bool hasRegion() const { return region_.present(); }
    [[nodiscard]] std::string_view scriptOrLikelyText() const;
    [[nodiscard]] std::string_view regionOrLikelyText() const;

    // A keyword of the record: its name and, when it has "=", its value.
    struct Keyword {
        std::string_view name;
        std::optional<std::string_view> value;
    };
    [[nodiscard]] int32_t keywordTotal() const;
    [[nodiscard]] std::optional<Keyword> keywordAt(int32_t index) const;
    [[nodiscard]] std::optional<Keyword> findKeyword(std::string_view name) const;

    // The platform locale this record carries, by its platform name; none when the services run
    // without a locale.
    [[nodiscard]] const std::optional<std::string>& platformLocale() const { return platformLocale_; }
    void setPlatformLocale(std::optional<std::string> name) { platformLocale_ = std::move(name); }

private:
    LocaleRecord() = default;

    void parse(std::string_view text);
    void fillLikelySubtags();
    [[nodiscard]] std::string_view spanText(LocaleSpan span) const;

    std::array<char, idCapacity> id_{};
    std::string likelyScript_;
    std::string likelyRegion_;
    LocaleSpan language_;
    LocaleSpan script_;
    LocaleSpan region_;
    LocaleSpan variants_;
    LocaleSpan keywords_;
    std::optional<std::string> platformLocale_;
};

// Owns a record and releases it.
struct LocaleRecordRelease {
    void operator()(LocaleRecord* record) const { LocaleRecord::release(record); }
};
using LocaleRecordPtr = std::unique_ptr<LocaleRecord, LocaleRecordRelease>;

} // namespace lumio::locale
