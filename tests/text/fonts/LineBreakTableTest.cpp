// The line-break class state machine on the cases of the Unicode line-break test file and against
// ICU's line break iterator, for texts of Unicode 7.0 characters. Cases that exercise rules written
// after 7.0 are skipped (listed in kLaterRules). The machine keeps the classes and rules of 7.0, so
// it disagrees on a known set of cases, kept with the reason for each in
// fixtures/line_break_known_differences.txt: a change to the table or the classes shows as a
// difference from that list. LUMIO_UPDATE_KNOWN_DIFFERENCES=1 rewrites the list, keeping the reasons
// already written.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/ClassStateMachine.h"
#include "tests/text/fonts/UnicodeTestSupport.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::fonts {
namespace {

using testing::assignedBy7;

constexpr const char* kTestFile = "/usr/share/unicode/auxiliary/LineBreakTest.txt";
// Rules of the test file written after 7.0: zero width joiner (8.1), SY x HL (21.2), prefix and
// postfix around emoji (23.12, 23.13), regional indicator pairs (30.11-30.13) and emoji modifiers
// (30.2x).
constexpr const char* kLaterRules[] = {"[8.1]", "[21.2]", "[23.12]", "[23.13]", "[30.11]", "[30.12]", "[30.13]",
                                       "[30.21]", "[30.22]"};

struct BreakCase {
    int line;
    std::vector<UChar32> text;
    std::set<int> breaks;  // positions (1..n) a line may break before; n is the end
};

std::vector<BreakCase> readBreakCases() {
    std::vector<BreakCase> cases;
    std::ifstream in(kTestFile);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        bool later = false;
        for (const char* rule : kLaterRules) later = later || line.find(rule) != std::string::npos;
        if (later) continue;
        std::istringstream fields(line.substr(0, line.find('#')));
        BreakCase c{number, {}, {}};
        bool usable = true;
        for (std::string token; fields >> token;) {
            if (token == "\xC3\xB7") {  // the division sign: a break is allowed
                if (!c.text.empty()) c.breaks.insert(static_cast<int>(c.text.size()));
            } else if (token != "\xC3\x97") {  // the multiplication sign: no break
                UChar32 cp = static_cast<UChar32>(std::stoul(token, nullptr, 16));
                usable = usable && assignedBy7(cp);
                c.text.push_back(cp);
            }
        }
        if (usable && !c.text.empty()) cases.push_back(std::move(c));
    }
    return cases;
}

class TextClasses final : public ClassSource {
public:
    explicit TextClasses(const std::vector<UChar32>& text) : text_(text) {}
    int classAt(int32_t position) override { return lineBreakClass(text_[position]); }
    void report(int32_t position, int) override { breaks.insert(position); }
    std::set<int> breaks;

private:
    const std::vector<UChar32>& text_;
};

std::set<int> machineBreaks(const std::vector<UChar32>& text) {
    TextClasses source(text);
    runClassStates(0, static_cast<int32_t>(text.size()), source, lineBreakTable());
    source.breaks.erase(0);
    // The end of the text always ends a line.
    source.breaks.insert(static_cast<int>(text.size()));
    return source.breaks;
}

std::set<int> icuBreaks(icu::BreakIterator& iterator, const std::vector<UChar32>& text) {
    icu::UnicodeString string;
    for (UChar32 c : text) string.append(c);
    iterator.setText(string);
    std::set<int> breaks;
    for (int32_t boundary = iterator.next(); boundary != icu::BreakIterator::DONE; boundary = iterator.next()) {
        breaks.insert(string.countChar32(0, boundary));
    }
    return breaks;
}

// Each line of the list is a case ("icu:125") and its reason.
std::map<std::string, std::string> readKnown(const std::filesystem::path& path) {
    std::map<std::string, std::string> known;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t gap = line.find(' ');
        const std::string reason = gap == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', gap));
        known[line.substr(0, gap)] = reason;
    }
    return known;
}

TEST(LineBreakTable, AgreesWithTheTestFileAndIcuButForKnownDifferences) {
    if (!std::filesystem::exists(kTestFile)) GTEST_SKIP() << "unicode-data is not installed";
    std::vector<BreakCase> cases = readBreakCases();
    ASSERT_GT(cases.size(), 5000u);
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), error));
    ASSERT_TRUE(U_SUCCESS(error));
    std::set<std::string> differences;
    int agreeing = 0;
    for (const BreakCase& c : cases) {
        std::set<int> ours = machineBreaks(c.text);
        bool fileAgrees = ours == c.breaks;
        bool icuAgrees = ours == icuBreaks(*iterator, c.text);
        if (!fileAgrees) differences.insert("file:" + std::to_string(c.line));
        if (!icuAgrees) differences.insert("icu:" + std::to_string(c.line));
        agreeing += fileAgrees && icuAgrees;
    }
    std::filesystem::path knownPath = testing::fixturePath("line_break_known_differences.txt");
    std::map<std::string, std::string> known = readKnown(knownPath);
    if (std::getenv("LUMIO_UPDATE_KNOWN_DIFFERENCES")) {
        std::ofstream out(knownPath);
        out << "# Cases of LineBreakTest.txt (by line) where the line-break state machine differs from the file\n"
               "# or from ICU, each with the rule that decides it (the classes and pair rules are Unicode 7.0's);\n"
               "# checked by LineBreakTableTest, which keeps the reasons when LUMIO_UPDATE_KNOWN_DIFFERENCES=1\n"
               "# rewrites the list.\n";
        for (const std::string& d : differences) {
            const auto reason = known.find(d);
            out << d << "  " << (reason != known.end() ? reason->second : "(reason to be written)") << "\n";
        }
    }
    std::vector<std::string> added, fixed, unexplained;
    for (const std::string& d : differences) {
        if (!known.count(d)) added.push_back(d);
    }
    for (const auto& [d, reason] : known) {
        if (!differences.count(d)) fixed.push_back(d);
        if (reason.empty() || reason.front() == '(') unexplained.push_back(d);
    }
    EXPECT_TRUE(added.empty()) << added.size() << " new differences, the first " << added.front();
    EXPECT_TRUE(fixed.empty()) << fixed.size() << " known differences are gone, the first " << fixed.front();
    EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " differences without a reason, the first "
                                     << unexplained.front();
    const auto count = [&](const char* source) {
        return std::count_if(differences.begin(), differences.end(),
                             [&](const std::string& d) { return d.rfind(source, 0) == 0; });
    };
    std::cout << cases.size() << " cases: " << count("icu:") << " differ from ICU, " << count("file:")
              << " from the file\n";
    // Most cases agree with both.
    EXPECT_GT(agreeing * 2, static_cast<int>(cases.size())) << agreeing << " of " << cases.size();
}

}  // namespace
}  // namespace lumio::fonts
