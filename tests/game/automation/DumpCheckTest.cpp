// Comparisons of dump values: numbers with every operator, bools, strings and null with == and
// !=, and the script mistakes told apart from comparisons that do not hold.
#include "automation/DumpCheck.h"

#include <gtest/gtest.h>

namespace {

// Builds one object with a member of each kind the comparisons meet: integer, real, bool, string,
// null and an empty array. The outcomes expected below rest on these exact values.
DumpValue root() {
    DumpValue r = DumpValue::object();
    r.set("n", DumpValue::integer(5));
    r.set("x", DumpValue::real(240.5));
    r.set("on", DumpValue::boolean(true));
    r.set("name", DumpValue::string("FirstScene"));
    r.set("none", DumpValue());
    r.set("list", DumpValue::array());
    return r;
}

// Runs one comparison against a fresh root(). A check that make() refuses is recorded as a failure
// by EXPECT_TRUE, so the WrongType returned then only gives the function a value and cannot turn a
// refused check into a pass.
DumpCheck::Outcome outcome(const char* path, const char* op, const char* wanted) {
    std::string error;
    auto check = DumpCheck::make(path, op, wanted, error);
    EXPECT_TRUE(check) << error;
    return check ? check->evaluate(root()).outcome : DumpCheck::Outcome::WrongType;
}

using O = DumpCheck::Outcome;

TEST(DumpCheckTest, NumbersCompareWithEveryOperator) {
    EXPECT_EQ(outcome("n", "==", "5"), O::Held);
    // The dump holds the integer 5 and the script writes "5.0": numbers compare by value, not by
    // spelling.
    EXPECT_EQ(outcome("n", "==", "5.0"), O::Held);
    EXPECT_EQ(outcome("n", "!=", "5"), O::NotHeld);
    EXPECT_EQ(outcome("n", "<", "6"), O::Held);
    EXPECT_EQ(outcome("n", "<", "5"), O::NotHeld);
    EXPECT_EQ(outcome("n", "<=", "5"), O::Held);
    EXPECT_EQ(outcome("n", ">", "4.5"), O::Held);
    EXPECT_EQ(outcome("n", ">=", "6"), O::NotHeld);
    EXPECT_EQ(outcome("x", "==", "240.5"), O::Held);
    EXPECT_EQ(outcome("x", ">", "-1e3"), O::Held);
}

TEST(DumpCheckTest, BoolsStringsAndNullCompareForEquality) {
    EXPECT_EQ(outcome("on", "==", "true"), O::Held);
    // "1" counts as true for a bool, while "yes" is a type error in the next test.
    EXPECT_EQ(outcome("on", "==", "1"), O::Held);
    EXPECT_EQ(outcome("on", "!=", "false"), O::Held);
    EXPECT_EQ(outcome("on", "==", "false"), O::NotHeld);
    EXPECT_EQ(outcome("name", "==", "FirstScene"), O::Held);
    EXPECT_EQ(outcome("name", "!=", "FirstScene"), O::NotHeld);
    EXPECT_EQ(outcome("name", "==", "firstscene"), O::NotHeld);
    EXPECT_EQ(outcome("none", "==", "null"), O::Held);
    // Null is not zero, and comparing it with a number is an ordinary answer, not a type error: ==
    // 0 does not hold and != 3 does.
    EXPECT_EQ(outcome("none", "==", "0"), O::NotHeld);
    EXPECT_EQ(outcome("none", "!=", "3"), O::Held);
}

TEST(DumpCheckTest, ScriptMistakesAreTypeErrorsNotFailures) {
    // make() accepts this, since == may compare with text. Only evaluate() sees that the dump
    // holds a number there, so the mistake shows up at run time.
    EXPECT_EQ(outcome("n", "==", "five"), O::WrongType);
    EXPECT_EQ(outcome("on", "==", "yes"), O::WrongType);
    EXPECT_EQ(outcome("on", "<", "1"), O::WrongType);
    EXPECT_EQ(outcome("name", ">", "3"), O::WrongType);
    EXPECT_EQ(outcome("list", "==", "3"), O::WrongType);
    EXPECT_EQ(outcome("missing", "==", "3"), O::NoSuchPath);
    // A number has no members, so going below n is a missing path and not a type error.
    EXPECT_EQ(outcome("n.deeper", "==", "3"), O::NoSuchPath);
}

TEST(DumpCheckTest, ReportsWhatItGot) {
    std::string error;
    auto check = DumpCheck::make("x", ">", "300", error);
    ASSERT_TRUE(check);
    DumpCheck::Result result = check->evaluate(root());
    EXPECT_EQ(result.outcome, O::NotHeld);
    EXPECT_EQ(result.got, "240.5");
    EXPECT_EQ(check->text(), "x > 300");
}

TEST(DumpCheckTest, RefusesBadPathsOperatorsAndOrderingWithoutANumber) {
    std::string error;
    // The shape of a path is judged without any dump: an empty part in the middle, at the start or
    // at the end is refused, and so is a space.
    EXPECT_FALSE(DumpCheck::make("a..b", "==", "1", error));
    EXPECT_NE(error.find("not a dump path"), std::string::npos);
    EXPECT_FALSE(DumpCheck::make(".a", "==", "1", error));
    EXPECT_FALSE(DumpCheck::make("a.", "==", "1", error));
    EXPECT_FALSE(DumpCheck::make("a b", "==", "1", error));
    EXPECT_FALSE(DumpCheck::make("a", "=", "1", error));
    EXPECT_NE(error.find("not a comparison"), std::string::npos);
    EXPECT_FALSE(DumpCheck::make("a", "<", "abc", error));
    EXPECT_EQ(error, "< needs a number, not \"abc\"");
    // NaN is no use to an ordering, because each ordered comparison with it is false.
    EXPECT_FALSE(DumpCheck::make("a", ">=", "nan", error));
    EXPECT_TRUE(DumpCheck::make("battle.lists.enemyList.items.0.class", "==", "Enemy", error));
}

} // namespace
