/*
 * Scores how well one locale identifier can stand in for another and uses the scores to reorder a
 * list of offered identifiers. Identifier texts are parsed into temporary records, which are
 * compared part by part, and the sum of the bonuses is held against the header's thresholds. The
 * ordering works in place on the caller's array of pointers: a placed front grows while the
 * remainder keeps its relative order.
 */
#include "services/locale/LocaleMatching.h"

#include <string_view>

namespace lumio::locale {

namespace {

// +1 for each keyword of `from` whose value `other` shares, -1 for each it does not.
int32_t sharedKeywordBalance(const LocaleRecord& from, const LocaleRecord& other)
{
    int32_t balance = 0;
    const int32_t total = from.keywordTotal();
    for (int32_t i = 0; i < total; ++i) {
        const auto keyword = from.keywordAt(i);
        // Values are compared as optionals, so two keywords that both lack "=" count as shared.
        const auto match = other.findKeyword(keyword->name);
        balance += (match && match->value == keyword->value) ? 1 : -1;
    }
    return balance;
}

int32_t nullTerminatedLength(const char* const* ids)
{
    int32_t length = 0;
    while (ids[length] != nullptr) {
        ++length;
    }
    return length;
}

} // namespace

uint32_t localeMatchScore(const LocaleRecord* wanted, const LocaleRecord* offered, const char* keyword,
                          GlobalizationStatus* status)
{
    *status = status::NoError;
    if (wanted == nullptr || offered == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    using Part = LocaleRecord::Part;
    if (wanted->part(Part::Language) != offered->part(Part::Language)) {
        return 0;
    }
    const bool userInterface = keyword != nullptr && std::string_view(keyword) == "userinterface";
    // The script decides whether localeScoreSameLanguage can be reached. From 0x8100 the other
    // bonuses add at most 0x3E00, giving 0xBF00, and the keyword balance stays below 0x100 because
    // an id has under 200 characters, so the sum stays under 0xC000.
    uint32_t score = wanted->scriptOrLikelyText() == offered->scriptOrLikelyText() ? 0xC100 : 0x8100;
    if (wanted->regionOrLikelyText() == offered->regionOrLikelyText()) {
        score += 0x2000;
    }
    if (!userInterface && offered->hasRegion()) {
        score += 0x1000;
    }
    if (wanted->part(Part::Variants) == offered->part(Part::Variants)) {
        score += 0x400;
    }
    if (userInterface) {
        // For user interfaces, an explicit region is wanted exactly when one was asked for.
        if (wanted->hasRegion() == offered->hasRegion()) {
            score += 0x800;
        }
    } else {
        // Otherwise the offered locale's usual region scores, and so does the service's own keyword.
        if (offered->regionOrLikelyText() == offered->part(Part::LikelyRegion)) {
            score += 0x800;
        }
        if (keyword != nullptr) {
            const auto wantedValue = wanted->findKeyword(keyword);
            const auto offeredValue = offered->findKeyword(keyword);
            if (wantedValue && offeredValue && wantedValue->value == offeredValue->value) {
                score += 0x200;
            }
        }
    }
    // The balance can be negative; the cast wraps and the unsigned addition then subtracts. A
    // single keyword that only one side has turns 0xFD00 into 0xFCFF.
    score += static_cast<uint32_t>(sharedKeywordBalance(*wanted, *offered) + sharedKeywordBalance(*offered, *wanted));
    return score;
}

uint32_t localeMatchScoreOfIds(const char* wanted, const char* offered, const char* keyword,
                               GlobalizationStatus* status)
{
    *status = status::NoError;
    if (wanted == nullptr && offered == nullptr) {
        return localeScoreBothMissing;
    }
    // A single missing id is parsed as "i-default" and scored like any other.
    const LocaleRecordPtr wantedRecord(LocaleRecord::create(wanted, status));
    const LocaleRecordPtr offeredRecord(LocaleRecord::create(offered, status));
    if (wantedRecord == nullptr || offeredRecord == nullptr) {
        return 0;
    }
    return localeMatchScore(wantedRecord.get(), offeredRecord.get(), keyword, status);
}

int32_t orderPreferredLocales(const char* const* wanted, const char** offered, const char* keyword,
                              GlobalizationStatus* status)
{
    *status = status::NoError;
    if (wanted == nullptr || offered == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    const int32_t wantedCount = nullTerminatedLength(wanted);
    const int32_t offeredCount = nullTerminatedLength(offered);
    GlobalizationStatus scoreStatus = status::NoError;
    int32_t placed = 0;
    int32_t groupStart = 0;
    while (groupStart < wantedCount && placed < offeredCount) {
        // A group: a wanted id and the following ones of the same language family.
        int32_t groupEnd = groupStart + 1;
        // Each candidate is compared with the first id of the group, not with its neighbour, and
        // the first one that fails closes the group.
        while (groupEnd < wantedCount &&
               localeMatchScoreOfIds(wanted[groupStart], wanted[groupEnd], keyword, &scoreStatus) >=
                   localeScoreSameLanguage) {
            ++groupEnd;
        }
        // Closest matches first: for each threshold and each wanted id of the group, move the best
        // remaining offered id that reaches it to the front, until none does.
        for (const uint32_t threshold : {localeScoreBothMissing, localeScoreClose, localeScoreSameLanguage}) {
            // With the thresholds outermost, a close match of a later wanted id goes before a
            // loose match of an earlier one. When "en-US" and "en-GB" are wanted, an offered
            // "en-GB" scores at most 0xDD00 for "en-US", below 0xE400, and is left for "en-GB" to
            // claim in that pass.
            for (int32_t w = groupStart; w < groupEnd; ++w) {
                while (placed < offeredCount) {
                    int32_t best = -1;
                    uint32_t bestScore = 0;
                    for (int32_t h = placed; h < offeredCount; ++h) {
                        const uint32_t score = localeMatchScoreOfIds(wanted[w], offered[h], keyword, &scoreStatus);
                        // The strict comparison lets the earliest of equal scores win, which keeps
                        // the caller's order among ties.
                        if (score >= threshold && score > bestScore) {
                            best = h;
                            bestScore = score;
                        }
                    }
                    if (best < 0) {
                        break;
                    }
                    const char* moved = offered[best];
                    // Shifts the entries in between by one: with placed 1 and best 3, a b c d
                    // becomes a d b c.
                    for (int32_t h = best; h > placed; --h) {
                        offered[h] = offered[h - 1];
                    }
                    offered[placed++] = moved;
                }
            }
        }
        groupStart = groupEnd;
    }
    return placed;
}

} // namespace lumio::locale
