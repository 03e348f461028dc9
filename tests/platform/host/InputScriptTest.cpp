/*
 * Checks parseInputScript, which turns the text of an input script into events, each tied to a
 * frame and to the script line it came from. Three tests feed well-formed lines and read the
 * events back: one flat record serves the verbs, so a field such as word, x, id or text takes its
 * meaning from the verb. Another pins the order of the events, and the last checks that a bad line
 * leaves a line number and a message but no events.
 */
#include "platform/host/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

TEST(InputScriptTest, EveryVerbReadsItsArguments) {
    const auto result = parseInputScript(
        "# a comment line\n"
        "\n"
        "3 touch 7 begin 10.5 -20   # trailing comment\n"
        "3 mouse down 1 2\n"
        "4 key up 65\n"
        "4 key down tab\n"
        "4 text \"say \\\"hi\\\" # not a comment\"\n"
        "4 select 5 2\n"
        "5 app memory-warning\n"
        "5 open-url app:/x?y=1\n"
        "5 open-file \"/tmp/a file.txt\"\n"
        "6 proximity off\n"
        "6 rotate 4\n"
        "6 resize 320 200\n"
        "6 sensor accelerometer 0.1 -0.2 9.8\n"
        "7 audio route headphones\n"
        "8 notify aps=alert \"message=a = b\" empty=\n"
        "8 notify-fail \"no network\"\n"
        "9 quit\r\n"
        "9 window move -20 30\n"
        "9 compose \"k a\" 3 1\n"
        "9 timezone America/New_York\n"
        "9 gpu lost\n");
    ASSERT_FALSE(result.errorLine) << result.error;
    // The indices below count events, not script lines, so an entry added in the middle shifts the
    // later ones. The count is asserted because e[i] past the end of a vector is undefined
    // behaviour: a short result has to stop the test here.
    ASSERT_EQ(result.events.size(), 21u);
    const auto& e = result.events;
    EXPECT_EQ(e[0].verb, InputVerb::Touch);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[0].id, 7);
    EXPECT_EQ(e[0].word, "begin");
    EXPECT_EQ(e[0].x, 10.5);
    EXPECT_EQ(e[0].y, -20);
    EXPECT_EQ(e[1].word, "down");
    // The id of a key has two readings that special tells apart: 65 is a character code as
    // written, while the name tab gives 18 with special set. By id alone the latter would look
    // like character code 18.
    EXPECT_EQ(e[2].id, 65);
    EXPECT_FALSE(e[2].special);
    EXPECT_EQ(e[3].id, 18);  // a named key is the player's special-key identifier
    EXPECT_TRUE(e[3].special);
    EXPECT_EQ(e[3].word, "down");
    EXPECT_EQ(e[4].text, "say \"hi\" # not a comment");
    EXPECT_EQ(e.at(5).verb, InputVerb::Select);  // the ends as written: either order
    EXPECT_EQ(e[5].x, 5);
    EXPECT_EQ(e[5].y, 2);
    EXPECT_EQ(e[6].word, "memory-warning");
    EXPECT_EQ(e[7].text, "app:/x?y=1");
    EXPECT_EQ(e[8].text, "/tmp/a file.txt");
    EXPECT_EQ(e[9].word, "off");
    EXPECT_EQ(e[10].id, 4);
    EXPECT_EQ(e[11].x, 320);
    EXPECT_EQ(e[11].y, 200);
    EXPECT_EQ(e[12].word, "accelerometer");
    // 0.1 and -0.2 have no exact binary form; equality holds because the literals here and the
    // parsed text round to the same double. Parsing through float would fail this check.
    EXPECT_EQ(e[12].values, (std::vector<double>{0.1, -0.2, 9.8}));
    EXPECT_EQ(e[13].word, "route");
    EXPECT_EQ(e[13].text, "headphones");
    // The first "=" ends the key; the value may be empty or hold more.
    EXPECT_EQ(e[14].fields, (std::vector<std::pair<std::string, std::string>>{
                                {"aps", "alert"}, {"message", "a = b"}, {"empty", ""}}));
    EXPECT_EQ(e[15].verb, InputVerb::NotifyFail);
    EXPECT_EQ(e[15].text, "no network");
    // Quit does not end the parsing: the four lines after it, also in frame 9, still give events
    // 17 to 20.
    EXPECT_EQ(e[16].verb, InputVerb::Quit);
    EXPECT_EQ(e[16].frame, 9);
    EXPECT_EQ(e[17].word, "move");
    EXPECT_EQ(e[17].x, -20);
    EXPECT_EQ(e[17].y, 30);
    EXPECT_EQ(e[18].verb, InputVerb::Compose);  // the marked text, then the ends as written
    EXPECT_EQ(e[18].text, "k a");
    EXPECT_EQ(e[18].x, 3);
    EXPECT_EQ(e[18].y, 1);
    EXPECT_EQ(e[19].verb, InputVerb::TimeZone);
    EXPECT_EQ(e[19].text, "America/New_York");
    EXPECT_EQ(e[20].verb, InputVerb::Gpu);
    EXPECT_EQ(e[20].word, "lost");
}

TEST(InputScriptTest, DragLinesMoveDropLeaveAndCancel) {
    const auto result = parseInputScript("2 drag move 10 -4.5\n2 drag leave\n3 drag drop 7 8\n3 drag cancel\n");
    ASSERT_FALSE(result.errorLine) << result.error;
    ASSERT_EQ(result.events.size(), 4u);
    const auto& e = result.events;
    EXPECT_EQ(e[0].verb, InputVerb::Drag);
    EXPECT_EQ(e[0].word, "move");
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, -4.5);
    EXPECT_EQ(e[1].word, "leave");
    EXPECT_EQ(e[2].word, "drop");
    EXPECT_EQ(e[2].x, 7);
    EXPECT_EQ(e[2].y, 8);
    EXPECT_EQ(e[3].word, "cancel");
}

TEST(InputScriptTest, PadLinesAttachPressMoveAndDetach) {
    const auto result = parseInputScript(
        "1 pad attach \"Pad One\"\n2 pad button 0 dpup down\n2 pad button 0 start up\n3 pad axis 1 lefty -0.5\n4 pad detach 0\n");
    ASSERT_FALSE(result.errorLine) << result.error;
    ASSERT_EQ(result.events.size(), 5u);
    const auto& e = result.events;
    EXPECT_EQ(e[0].verb, InputVerb::Pad);
    EXPECT_EQ(e[0].word, "attach");
    EXPECT_EQ(e[0].text, "Pad One");
    // For buttons and axes the pad number goes to id and the control's name to text. x holds the
    // state: 1 for a button down, 0 for one up, and the number as written for an axis, here -0.5.
    EXPECT_EQ(e[1].word, "button");
    EXPECT_EQ(e[1].id, 0);
    EXPECT_EQ(e[1].text, "dpup");
    EXPECT_EQ(e[1].x, 1);
    EXPECT_EQ(e[2].x, 0);
    EXPECT_EQ(e[3].id, 1);
    EXPECT_EQ(e[3].text, "lefty");
    EXPECT_EQ(e[3].x, -0.5);
    EXPECT_EQ(e[4].word, "detach");
    EXPECT_EQ(e[4].id, 0);
}

TEST(InputScriptTest, EventsComeInFrameOrderKeepingScriptOrderWithinAFrame) {
    const auto result = parseInputScript("5 app resign\n2 app active\n5 quit\n2 rotate 2\n");
    ASSERT_FALSE(result.errorLine);
    std::vector<int32_t> lines;
    for (const auto& event : result.events) lines.push_back(event.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{2, 4, 1, 3}));
}

TEST(InputScriptTest, ABadLineIsNamedByItsNumber) {
    struct Case {
        std::string script;
        int32_t line;
        std::string message;
    };
    // Several cases sit just past the edge of a range: window positions end at 16384, so 16385
    // fails, and sizes run from 1 to 4096, so 0 and 4097 fail. The smallest 64-bit integer is
    // listed because it has no positive counterpart: a check that negated it would overflow. Key
    // names must match exactly, so F01, F13 and digit10 are refused.
    const std::vector<Case> cases{
        {"x quit\n", 1, "starts with its frame number"},
        {"-1 quit\n", 1, "starts with its frame number"},
        {"1\n", 1, "no verb"},
        {"1 quit\n\n2 jump\n", 3, "unknown verb \"jump\""},
        {"1 quit now\n", 1, "quit takes no arguments"},
        {"1 touch a begin 1 2\n", 1, "whole number for ID"},
        {"1 touch 1 press 1 2\n", 1, "begin|move|end|cancel, not \"press\""},
        {"1 touch 1 begin 1\n", 1, "touch takes ID"},
        {"1 mouse down 1 y\n", 1, "number for X and Y"},
        {"1 mouse click 1 2\n", 1, "down|move|up"},
        {"1 key down 70000\n", 1, "character code from 0 to 65535 or a key name (a-z, A-Z, digit0-digit9, F1-F12, left|right|"},
        {"1 key down F13\n", 1, "or a key name"},
        {"1 key down F01\n", 1, "or a key name"},
        {"1 key down digit10\n", 1, "or a key name"},
        {"1 key down ab\n", 1, "or a key name"},
        {"1 text hello\n", 1, "one quoted text"},
        {"1 text \"open\n", 1, "no closing quote"},
        {"1 select 3\n", 1, "select takes START END"},
        {"1 select 0 -1\n", 1, "two character indices"},
        {"1 select a 2\n", 1, "two character indices"},
        {"1 compose ab 0 1\n", 1, "compose takes \"TEXT\" START END"},
        {"1 compose \"ab\" 1\n", 1, "compose takes \"TEXT\" START END"},
        {"1 compose \"ab\" 1 -2\n", 1, "compose needs two character indices"},
        {"1 app sleep\n", 1, "resign|active|background|foreground|memory-warning|terminate"},
        {"1 window open\n", 1, "window needs one of close|move, not \"open\""},
        {"1 window close now\n", 1, "window takes close, or move X Y"},
        {"1 window move 10\n", 1, "window takes move X Y"},
        {"1 window move 1.5 2\n", 1, "position from -16384 to 16384"},
        {"1 window move 0 16385\n", 1, "position from -16384 to 16384"},
        {"1 window move -9223372036854775808 0\n", 1, "position from -16384 to 16384"},
        {"1 window move 0 -9223372036854775808\n", 1, "position from -16384 to 16384"},
        {"1 open-url\n", 1, "open-url takes one URL"},
        {"1 proximity maybe\n", 1, "on|off"},
        {"1 gpu found\n", 1, "gpu needs one of lost, not \"found\""},
        {"1 gpu\n", 1, "gpu needs one of lost"},
        {"1 gpu lost now\n", 1, "gpu takes one of lost"},
        {"1 rotate 5\n", 1, "orientation from 1 to 4"},
        {"1 resize 0 10\n", 1, "width and a height from 1 to 4096"},
        {"1 resize 4097 10\n", 1, "width and a height from 1 to 4096"},
        {"1 resize 10\n", 1, "resize takes a width and a height"},
        {"1 sensor gyro\n", 1, "KIND and at least one value"},
        {"1 sensor gyro 1 nan\n", 1, "values must be numbers"},
        {"1 sensor accel 1 2\n", 1, "sensor accel takes X Y Z"},
        {"1 sensor rotation 1 0 0\n", 1, "sensor rotation takes W X Y Z"},
        {"1 sensor location 1 2 3 4 5\n", 1, "sensor location takes LAT LON ALT HACC VACC SPEED"},
        {"1 sensor heading 1 2\n", 1, "sensor heading takes DEG"},
        {"1 sensor error 0.5\n", 1, "sensor error takes a whole CODE"},
        {"1 sensor auth 5\n", 1, "sensor auth takes a STATUS from 0 to 4"},
        {"1 audio interruption pause\n", 1, "audio interruption takes begin|end"},
        {"1 audio route\n", 1, "audio route takes speaker|headphones"},
        {"1 audio volume up\n", 1, "interruption|route"},
        {"1 notify\n", 1, "notify takes KEY=VALUE pairs"},
        {"1 notify a=1 b\n", 1, "KEY=VALUE pairs, not \"b\""},
        {"1 notify =1\n", 1, "KEY=VALUE pairs, not \"=1\""},
        {"1 notify-fail\n", 1, "notify-fail takes one text"},
        {"1 notify-fail no network\n", 1, "notify-fail takes one text"},
        {"1 drag move 1\n", 1, "drag takes move|drop X Y"},
        {"1 drag drop 1 y\n", 1, "drag needs a number for X and Y"},
        {"1 drag leave 1 2\n", 1, "drag takes leave alone"},
        {"1 drag lift 1 2\n", 1, "move|drop|leave|cancel, not \"lift\""},
        {"1 pad plug x\n", 1, "attach|button|axis|detach, not \"plug\""},
        {"1 pad attach\n", 1, "pad attach takes one NAME"},
        {"1 pad button 0 a\n", 1, "pad button takes N NAME down|up"},
        {"1 pad button -1 a down\n", 1, "needs a pad number"},
        {"1 pad button 0 jump down\n", 1, "needs a button name"},
        {"1 pad button 0 a held\n", 1, "takes down|up, not \"held\""},
        {"1 pad axis 0 leftz 0\n", 1, "needs an axis name"},
        {"1 pad axis 0 leftx 1.5\n", 1, "VALUE from -1 to 1"},
        {"1 pad detach\n", 1, "pad detach takes N"},
        // A zone of the system's database, by a name that stays inside it.
        {"1 timezone\n", 1, "timezone takes a zone of the system's time-zone database"},
        {"1 timezone Mars/Olympus\n", 1, "timezone takes a zone"},
        {"1 timezone ../../etc/passwd\n", 1, "timezone takes a zone"},
        {"1 timezone /etc/localtime\n", 1, "timezone takes a zone"},
        {"1 timezone America\n", 1, "timezone takes a zone"},
        {"1 timezone Asia/Tokyo Europe/Paris\n", 1, "timezone takes a zone"},
        {"# ok\n1 quit\n1 rotate 0\n", 3, "orientation from 1 to 4"},
    };
    for (const Case& c : cases) {
        const auto result = parseInputScript(c.script);
        // This must hold before errorLine is dereferenced below. Its failure ends the test and
        // skips the remaining cases, while a failed EXPECT lets the loop go on.
        ASSERT_TRUE(result.errorLine) << c.script;
        EXPECT_EQ(*result.errorLine, c.line) << c.script;
        EXPECT_TRUE(result.events.empty());
        // rfind from position 0 can match only at the very start, so a result of 0 means that the
        // error begins with "line N: ".
        EXPECT_EQ(result.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
    }
}

}  // namespace
}  // namespace host
