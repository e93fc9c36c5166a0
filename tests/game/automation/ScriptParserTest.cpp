// The script language: every command with its arguments, comments and quoting, and a clear
// "file:line: reason" for each kind of bad line, with nothing kept from a file that has one.
#include "automation/ScriptParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using Op = ScriptStep::Op;

// Parses text that must be valid. A failure is only recorded and the steps are returned anyway, so
// tests assert the size before they index.
std::vector<ScriptStep> parsed(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ScriptParser::parse("s.zqs", text, 0, steps, error)) << error;
    return steps;
}

// Parses text that must be refused and returns the message. It also checks that steps is empty, so
// each call with a good line before the bad one shows that the good step was dropped.
std::string errorOf(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ScriptParser::parse("s.zqs", text, 0, steps, error)) << text;
    EXPECT_TRUE(steps.empty());
    return error;
}

TEST(ScriptParserTest, ReadsEveryCommand) {
    auto steps = parsed("# a comment\n"
                        "\n"
                        "wait 10\n"
                        "touch-down 1.5 2\n"
                        "touch-move 3 4   # steering\n"
                        "touch-up 5 6\n"
                        "touch-cancel\n"
                        "tap 240 460\n"
                        "drag 1 2 3 4 20\n"
                        "tap-widget Button_dazhao\n"
                        "key back\n"
                        "key-down menu\n"
                        "key-up f12\n"
                        "background\n"
                        "foreground\n"
                        "seed -42\n"
                        "date 2024 2 29\n"
                        "set money int 1200\n"
                        "set sound bool false\n"
                        "screenshot \"shots/a b.png\"\n"
                        "dump out.json\n"
                        "expect battle.mainRole.x >= 100\n"
                        "wait-until scene.class == MainScene 600\n"
                        "quit\n"
                        "dump small.json depth 3\n");
    // The text has 25 lines; the comment and the blank line make no step, which leaves 23. The
    // indexes below follow the commands in order, so a command added in the middle shifts the ones
    // after it.
    ASSERT_EQ(steps.size(), 23u);
    EXPECT_EQ(steps[0].op, Op::Wait);
    EXPECT_EQ(steps[0].number, 10);
    // Skipped lines still count: the first step comes from the third line of the text.
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].op, Op::TouchDown);
    EXPECT_FLOAT_EQ(steps[1].x1, 1.5f);
    EXPECT_FLOAT_EQ(steps[1].y1, 2);
    // The step keeps its source line whole, with the trailing comment, although the comment is not
    // read as arguments.
    EXPECT_EQ(steps[2].text, "touch-move 3 4   # steering");
    EXPECT_EQ(steps[4].op, Op::TouchCancel);
    EXPECT_EQ(steps[6].op, Op::Drag);
    EXPECT_FLOAT_EQ(steps[6].x2, 3);
    EXPECT_FLOAT_EQ(steps[6].y2, 4);
    EXPECT_EQ(steps[6].number, 20);
    EXPECT_EQ(steps[7].name, "Button_dazhao");
    EXPECT_EQ(steps[8].key, engine::KeyCode::Back);
    EXPECT_EQ(steps[9].key, engine::KeyCode::Menu);
    EXPECT_EQ(steps[10].key, engine::KeyCode::F12);
    // A seed may be negative, unlike a frame count.
    EXPECT_EQ(steps[13].number, -42);
    EXPECT_EQ(steps[14].year, 2024);
    EXPECT_EQ(steps[14].month, 2);
    // 2024 is a leap year, so 29 February is accepted; the range test below refuses the same day
    // in 2023.
    EXPECT_EQ(steps[14].day, 29);
    EXPECT_EQ(steps[15].name, "money");
    EXPECT_FALSE(steps[15].isBool);
    EXPECT_EQ(steps[15].number, 1200);
    EXPECT_TRUE(steps[16].isBool);
    // A bool travels in the same number field as an int, as 0 for false, and isBool tells the two
    // apart.
    EXPECT_EQ(steps[16].number, 0);
    // The quotes are gone and the space inside them did not split the word.
    EXPECT_EQ(steps[17].name, "shots/a b.png");
    EXPECT_EQ(steps[18].op, Op::Dump);
    EXPECT_EQ(steps[18].number, 0); // the whole tree
    EXPECT_EQ(steps[19].check.text(), "battle.mainRole.x >= 100");
    EXPECT_EQ(steps[20].op, Op::WaitUntil);
    // The last word of wait-until is its frame limit and goes to number; the three words before it
    // form a check, as they do for expect.
    EXPECT_EQ(steps[20].number, 600);
    EXPECT_EQ(steps[21].op, Op::Quit);
    // quit ends a run, not the parse: the command after it is still read and checked.
    EXPECT_EQ(steps[22].name, "small.json");
    EXPECT_EQ(steps[22].number, 3);
}

TEST(ScriptParserTest, AcceptsWindowsLineEndsAndTabs) {
    // The carriage return must be dropped before the line is checked. Left in, it would be a
    // control character or would stick to the "2" of the last argument.
    auto steps = parsed("wait\t2\r\ntap 1 2\r\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].number, 2);
}

TEST(ScriptParserTest, NamesFileLineAndReason) {
    EXPECT_EQ(errorOf("wait 1\n\nfrobnicate 3\n"), "s.zqs:3: unknown command \"frobnicate\"");
    EXPECT_EQ(errorOf("tap 1 2 3\n"), "s.zqs:1: tap takes 2 arguments, not 3 (tap X Y)");
    EXPECT_EQ(errorOf("quit now\n"), "s.zqs:1: quit takes 0 arguments, not 1 (quit)");
    EXPECT_EQ(errorOf("wait\n"), "s.zqs:1: wait takes 1 argument, not 0 (wait FRAMES)");
    // A depth without its number is reported as a bad option, with the same wording as an unknown
    // word, not as a missing argument.
    EXPECT_EQ(errorOf("dump a.json depth\n"),
              "s.zqs:1: \"depth\" is not an option of dump (rects, depth N) (dump FILE [rects] [depth N])");
    EXPECT_EQ(errorOf("dump a.json levels 2\n"),
              "s.zqs:1: \"levels\" is not an option of dump (rects, depth N) (dump FILE [rects] [depth N])");
    // Each option may be given once; a repeat is refused in the same way.
    EXPECT_EQ(errorOf("dump a.json rects rects\n"),
              "s.zqs:1: \"rects\" is not an option of dump (rects, depth N) (dump FILE [rects] [depth N])");
    EXPECT_EQ(errorOf("tap x 2\n"), "s.zqs:1: \"x\" is not a coordinate (tap X Y)");
    EXPECT_EQ(errorOf("key escape\n"),
              "s.zqs:1: \"escape\" is not a key (back, menu, enter, space, f3, f4, f5, f6, f12, up, down, left, right, tab, p, "
              "v, x, z, c, pad-a, pad-b, pad-x, pad-y, pad-start, pad-select, pad-lb, pad-rb, pad-up, pad-down, pad-left, "
              "pad-right) (key NAME)");
    EXPECT_EQ(errorOf("set money float 1\n"), "s.zqs:1: \"float\" is not a type (int or bool) (set KEY int|bool VALUE)");
    EXPECT_EQ(errorOf("expect a ~ 1\n"), "s.zqs:1: \"~\" is not a comparison (one of == != < <= > >=) (expect PATH OP VALUE)");
    EXPECT_EQ(errorOf("dump a.json all\n"),
              "s.zqs:1: \"all\" is not an option of dump (rects, depth N) (dump FILE [rects] [depth N])");
    // Options may come in either order: "depth 2 rects" sets both the depth and withRects. Without
    // a depth, number stays 0.
    std::vector<ScriptStep> dumps = parsed("dump a.json\ndump b.json rects\ndump c.json depth 2 rects\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_FALSE(dumps[0].withRects);
    EXPECT_TRUE(dumps[1].withRects);
    EXPECT_EQ(dumps[1].name, "b.json");
    EXPECT_EQ(dumps[1].number, 0); // the whole tree
    EXPECT_TRUE(dumps[2].withRects);
    EXPECT_EQ(dumps[2].number, 2);
}

// `set` writes only the game's own keys, with their types; set-unchecked is the tests' way to put
// anything in the store.
TEST(ScriptParserTest, SetTakesOnlyTheGamesKeysWithTheirTypes) {
    EXPECT_EQ(errorOf("set noSuchKey int 5\n"),
              "s.zqs:1: \"noSuchKey\" is not a key the game keeps (set-unchecked writes any key) (set KEY int|bool VALUE)");
    EXPECT_EQ(errorOf("set money bool true\n"), "s.zqs:1: \"money\" is an int, not a bool (set KEY int|bool VALUE)");
    EXPECT_EQ(errorOf("set sound int 1\n"), "s.zqs:1: \"sound\" is a bool, not an int (set KEY int|bool VALUE)");
    // 1000000 passes because the parser checks a key and its type, not the range the game would
    // use. The unchecked form accepts both an unknown key and the wrong type for money, which
    // `set` refused above.
    std::vector<ScriptStep> steps = parsed("set hudunLevel int 1000000\nset continue int 3\nset-unchecked noSuchKey int -5\n"
                                           "set-unchecked money bool true\n");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].op, Op::Set);
    EXPECT_EQ(steps[0].number, 1000000);
    EXPECT_EQ(steps[1].name, "continue");
    EXPECT_EQ(steps[2].op, Op::SetUnchecked);
    EXPECT_EQ(steps[2].name, "noSuchKey");
    EXPECT_EQ(steps[2].number, -5);
    EXPECT_TRUE(steps[3].isBool);
}

TEST(ScriptParserTest, RefusesNumbersOutOfRange) {
    EXPECT_NE(errorOf("wait -1\n").find("is not a frame count"), std::string::npos);
    EXPECT_NE(errorOf("wait 1.5\n").find("is not a frame count"), std::string::npos);
    // A number too large for the type is refused, neither wrapped round nor cut to the largest
    // value.
    EXPECT_NE(errorOf("wait 99999999999999999999\n").find("is not a frame count"), std::string::npos);
    // A drag needs at least one frame to spread its movement over, while "wait 0" is allowed.
    EXPECT_NE(errorOf("drag 1 2 3 4 0\n").find("is not a frame count"), std::string::npos);
    // Number readers such as strtod accept "nan", so it has to be turned away on purpose. 1e30
    // below is finite but still outside the accepted range.
    EXPECT_NE(errorOf("tap nan 1\n").find("is not a coordinate"), std::string::npos);
    EXPECT_NE(errorOf("tap 1e30 1\n").find("is not a coordinate"), std::string::npos);
    EXPECT_NE(errorOf("date 2023 2 29\n").find("is not a day of that month"), std::string::npos);
    EXPECT_NE(errorOf("date 2023 13 1\n").find("is not a month"), std::string::npos);
    // 2147483648 is one more than the largest 32-bit signed int, 2147483647.
    EXPECT_NE(errorOf("set money int 2147483648\n").find("is not an int"), std::string::npos);
    EXPECT_NE(errorOf("set sound bool maybe\n").find("is not a bool"), std::string::npos);
    EXPECT_NE(errorOf("seed twelve\n").find("is not a seed"), std::string::npos);
    EXPECT_NE(errorOf("wait-until a == 1 -5\n").find("is not a frame count"), std::string::npos);
    // A step stores 0 when no depth was given, meaning the whole tree. A written 0 is refused, so
    // the two cannot be confused.
    EXPECT_NE(errorOf("dump a.json depth 0\n").find("\"0\" is not a tree depth (1 to"), std::string::npos);
    EXPECT_NE(errorOf("dump a.json depth -2\n").find("is not a tree depth"), std::string::npos);
}

TEST(ScriptParserTest, RefusesMalformedWordsAndLines) {
    EXPECT_EQ(errorOf("dump \"open\n"), "s.zqs:1: a quote is not closed");
    EXPECT_EQ(errorOf("dump a\"b\n"), "s.zqs:1: a quote inside a word");
    EXPECT_EQ(errorOf("dump \"a\"b\n"), "s.zqs:1: a space must follow a closing quote");
    // The script holds a backslash followed by the letter n, not a line break, because the C++
    // literal escapes the backslash.
    EXPECT_EQ(errorOf("dump \"a\\n\"\n"), "s.zqs:1: only \\\" and \\\\ may follow a backslash in quotes");
    // The text holds a zero byte, so its length is passed explicitly; built from the pointer
    // alone, the string would end there and the bad byte would never reach the parser. The - 1
    // leaves out the literal's own terminator.
    EXPECT_EQ(errorOf(std::string("wait 1\nwait \0 2\n", sizeof("wait 1\nwait \0 2\n") - 1)),
              "s.zqs:2: the line holds a control character");
    EXPECT_EQ(errorOf("wait 1\x1b\n"), "s.zqs:1: the line holds a control character");
    // A quoted empty word still counts as an argument, so the complaint is about the name and not
    // about the number of arguments.
    EXPECT_EQ(errorOf("dump \"\"\n"), "s.zqs:1: the file name is empty (dump FILE [rects] [depth N])");
    // The limit applies to the raw line: 5000 spaces exceed 4096 bytes although the command after
    // them is short and valid.
    EXPECT_EQ(errorOf("wait 1\n" + std::string(5000, ' ') + "wait 1\n"), "s.zqs:2: the line is longer than 4096 bytes");
}

TEST(ScriptParserTest, QuoteRoundTripsThroughSplit) {
    // The words hold what the splitter treats specially: a space, a quote, a backslash and a
    // comment sign. The empty word matters too, since without quotes it would vanish and leave one
    // word instead of two.
    for (std::string word : {"plain", "two words", "quote\"inside", "back\\slash", "#hash", ""}) {
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(ScriptParser::split("dump " + ScriptParser::quote(word), words, error)) << error;
        ASSERT_EQ(words.size(), 2u) << word;
        EXPECT_EQ(words[1], word);
    }
}

TEST(ScriptParserTest, FilesAreReadWithinALimit) {
    char path[] = "/tmp/zqv-script-XXXXXX";
    // mkstemp() writes the chosen name over the X characters, which is why path is a writable
    // array. Only the name is needed, so the descriptor is closed and the file is opened again by
    // name below.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<ScriptStep> steps;
    std::string error;
    {
        std::FILE* f = std::fopen(path, "wb");
        std::fputs("wait 1\nbogus\n", f);
        std::fclose(f);
    }
    EXPECT_FALSE(ScriptParser::parseFile(path, 0, steps, error));
    EXPECT_EQ(error, std::string(path) + ":2: unknown command \"bogus\"");
    {
        std::FILE* f = std::fopen(path, "wb");
        // Seventeen blocks of 1 MiB go one block past the 16 MiB limit. The content is also a
        // single line far beyond 4096 bytes, so getting the size message shows that the size is
        // checked before any line is.
        std::string block(1 << 20, '#');
        for (int i = 0; i < 17; ++i) std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    EXPECT_FALSE(ScriptParser::parseFile(path, 0, steps, error));
    EXPECT_EQ(error, std::string(path) + ": larger than 16 MiB");
    std::remove(path);
    // There is no line to blame here, so the message has only the path and the system's reason.
    EXPECT_FALSE(ScriptParser::parseFile("/nonexistent/zqv.zqs", 0, steps, error));
    EXPECT_EQ(error, "/nonexistent/zqv.zqs: cannot open (No such file or directory)");
    // On Linux a directory can be opened for reading and fails only when it is read, which reaches
    // a different error from the missing file above.
    EXPECT_FALSE(ScriptParser::parseFile("/tmp", 0, steps, error));
    EXPECT_EQ(error, "/tmp: cannot read");
    EXPECT_TRUE(steps.empty());
}

} // namespace

// This test and the ones after it stand outside the unnamed namespace but can still call parsed()
// and errorOf(), because both belong to the same translation unit.
TEST(ScriptParserTest, ReadsTheEnemyCommands) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("s.zqs", "spawn Enemy_AnimalArmature17\nspawn ZQV_Enemy_PlaneArmature4 100 550\nhit 2 40\n",
                                    0, steps, error))
        << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].op, ScriptStep::Op::Spawn);
    EXPECT_EQ(steps[0].name, "Enemy_AnimalArmature17");
    // The position is optional, and hasPosition says whether x1 and y1 were given. Test it before
    // using them, as a position of 0 0 would look the same as none.
    EXPECT_FALSE(steps[0].hasPosition);
    EXPECT_TRUE(steps[1].hasPosition);
    EXPECT_EQ(steps[1].x1, 100);
    EXPECT_EQ(steps[1].y1, 550);
    EXPECT_EQ(steps[2].op, ScriptStep::Op::Hit);
    // hit uses two fields: index picks the enemy and number carries the damage.
    EXPECT_EQ(steps[2].index, 2);
    EXPECT_EQ(steps[2].number, 40);
    EXPECT_EQ(
        errorOf("spawn Enemy_AnimalArmature6\n"),
        "s.zqs:1: \"Enemy_AnimalArmature6\" is not an enemy class (Enemy_AnimalArmature1 ... 20, ZQV_Enemy_PlaneArmature1, 4) "
        "(spawn CLASS [X Y])");
    // Half a position is refused: a spawn has either the class alone or the class with both X and
    // Y.
    EXPECT_EQ(errorOf("spawn Enemy_AnimalArmature2 100\n"), "s.zqs:1: spawn takes 1 or 3 arguments, not 2 (spawn CLASS [X Y])");
    EXPECT_NE(errorOf("hit -1 5\n").find("is not an enemy index"), std::string::npos);
    EXPECT_NE(errorOf("hit 0 lots\n").find("is not a damage"), std::string::npos);
}

TEST(ScriptParserTest, ReadsTheBossCommand) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("s.zqs", "boss 1\nboss 6\n", 0, steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].op, ScriptStep::Op::Boss);
    EXPECT_EQ(steps[0].number, 1);
    EXPECT_EQ(steps[1].number, 6);
    // Covers the value just below the range, the one just above it and a word that is no number;
    // all get the same message.
    for (const char* bad : {"boss 0\n", "boss 7\n", "boss two\n"})
        EXPECT_NE(errorOf(bad).find("is not a boss number (1 to 6)"), std::string::npos) << bad;
    EXPECT_EQ(errorOf("boss\n"), "s.zqs:1: boss takes 1 argument, not 0 (boss N)");
}

TEST(ScriptParserTest, ReadsTheCoinStageCommand) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse("s.zqs", "coin-stage\ncoin-stage last\n", 0, steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].op, ScriptStep::Op::CoinStage);
    // Without the word the name stays empty, and that is how a step for an ordinary stage differs
    // from "last".
    EXPECT_EQ(steps[0].name, "");
    EXPECT_EQ(steps[1].name, "last");
    EXPECT_EQ(errorOf("coin-stage first\n"),
              "s.zqs:1: \"first\" is not \"last\" (the stage that ends the battle) (coin-stage [last])");
}

TEST(ScriptParserTest, ReadsTheFieldCommands) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptParser::parse(
        "s.zqs", "carrier monkey\ncarrier owl shield,bomb\ncarrier owl none\nhazard wall\nhazard saw 100 700\n", 0, steps, error))
        << error;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].op, ScriptStep::Op::Carrier);
    EXPECT_EQ(steps[0].name, "monkey");
    // Leaving out the props means all three kinds, 0, 1 and 2. A list is turned into kinds in the
    // order written, so "shield,bomb" gives 1 and 2.
    EXPECT_EQ(steps[0].propKinds, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(steps[1].name, "owl");
    EXPECT_EQ(steps[1].propKinds, (std::vector<int>{1, 2}));
    // "none" gives an empty list, which is not the same as leaving the word out.
    EXPECT_TRUE(steps[2].propKinds.empty());
    EXPECT_EQ(steps[3].op, ScriptStep::Op::Hazard);
    EXPECT_FALSE(steps[3].hasPosition);
    EXPECT_TRUE(steps[4].hasPosition);
    EXPECT_EQ(steps[4].x1, 100);
    EXPECT_EQ(steps[4].y1, 700);
    EXPECT_EQ(errorOf("carrier horse\n"), "s.zqs:1: \"horse\" is not a carrier (monkey or owl) (carrier monkey|owl [PROPS])");
    // An empty entry between two commas is reported, not skipped.
    EXPECT_NE(errorOf("carrier owl fire,,bomb\n").find("\"\" is not a prop"), std::string::npos);
    EXPECT_NE(errorOf("carrier owl fire,fire,fire,fire\n").find("at most three"), std::string::npos);
    EXPECT_NE(errorOf("hazard lava\n").find("\"lava\" is not a hazard"), std::string::npos);
    // Three arguments are a valid count for hazard, so this is refused because of the kind: a wall
    // takes no position, while the saw above does.
    EXPECT_NE(errorOf("hazard wall 1 2\n").find("takes no position"), std::string::npos);
    EXPECT_NE(errorOf("hazard fan 1\n").find("hazard takes 1 or 3 arguments"), std::string::npos);
}
