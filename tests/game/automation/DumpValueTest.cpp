// The dump tree: dotted paths, array lengths and indexes, clear errors, and JSON that the
// engine's parser reads back unchanged.
#include "automation/DumpValue.h"
#include "data/JsonDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds the tree that several tests below share. set() hands back the stored value, so battle and
// list are filled in place, inside the tree. item is complete before it is pushed, and battle and
// list are not used again once root gets its later members.
DumpValue sample() {
    DumpValue root = DumpValue::object();
    DumpValue& battle = root.set("battle", DumpValue::object());
    battle.set("waveStep", DumpValue::integer(3));
    DumpValue& list = battle.set("items", DumpValue::array());
    DumpValue item = DumpValue::object();
    item.set("class", DumpValue::string("Enemy"));
    item.set("x", DumpValue::real(12.5));
    list.push(item);
    root.set("paused", DumpValue::boolean(true));
    root.set("nothing", DumpValue());
    return root;
}

TEST(DumpValueTest, FollowsKeysIndexesAndLength) {
    DumpValue root = sample();
    // The array has no stored member called length, yet path() answers with a pointer. Keep
    // scratch alive for as long as the returned pointer is used.
    DumpValue scratch;
    std::string error;
    const DumpValue* v = root.path("battle.waveStep", scratch, error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->asInt(), 3);
    v = root.path("battle.items.length", scratch, error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->asInt(), 1);
    v = root.path("battle.items.0.class", scratch, error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->asString(), "Enemy");
    v = root.path("battle.items.0.x", scratch, error);
    ASSERT_TRUE(v) << error;
    EXPECT_DOUBLE_EQ(v->asNumber(), 12.5);
}

TEST(DumpValueTest, NamesThePartThatDoesNotExist) {
    DumpValue root = sample();
    DumpValue scratch;
    std::string error;
    EXPECT_FALSE(root.path("battle.wave", scratch, error));
    EXPECT_EQ(error, "battle.wave does not exist");
    EXPECT_FALSE(root.path("battle.items.1.class", scratch, error));
    // With one item only index 0 exists. The message stops at the first part that fails,
    // battle.items.1, and does not mention the class asked for below it.
    EXPECT_EQ(error, "battle.items.1 does not exist (battle.items has 1 items)");
    EXPECT_FALSE(root.path("battle.items.first", scratch, error));
    EXPECT_NE(error.find("is an array"), std::string::npos) << error;
    EXPECT_FALSE(root.path("paused.x", scratch, error));
    EXPECT_EQ(error, "paused.x does not exist (paused is true)");
    EXPECT_FALSE(root.path("nothing.x", scratch, error));
    EXPECT_EQ(error, "nothing.x does not exist (nothing is null)");
}

// Keys a and b are set, then a again: the size stays 2, a keeps index 0 and its value becomes 3.
// Replacing by removing and appending would move a behind b and break the key order of the JSON.
TEST(DumpValueTest, SettingAnExistingKeyReplacesItInPlace) {
    DumpValue root = DumpValue::object();
    root.set("a", DumpValue::integer(1));
    root.set("b", DumpValue::integer(2));
    root.set("a", DumpValue::integer(3));
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.keyAt(0), "a");
    EXPECT_EQ(root.at(0).asInt(), 3);
}

TEST(DumpValueTest, WritesJsonThatReadsBackWithKeysInOrder) {
    DumpValue root = sample();
    root.set("text", DumpValue::string("quote \" and \\ and tab\t"));
    // JSON has no way to write NaN, so toJson() has to put null there for the text to parse at
    // all.
    root.set("notANumber", DumpValue::real(std::nan("")));
    engine::JsonDocument doc;
    // This has to stop the test on failure, because the lookups below index straight into the
    // parsed tree.
    ASSERT_TRUE(doc.parse(root.toJson(), "dump")) << doc.error();
    const auto& json = doc.root();
    ASSERT_TRUE(json.IsObject());
    // The first member must be battle, the first key that sample() sets, so the writer keeps
    // insertion order rather than sorting.
    auto member = json.MemberBegin();
    EXPECT_STREQ(member->name.GetString(), "battle");
    EXPECT_EQ(json["battle"]["waveStep"].GetInt(), 3);
    EXPECT_STREQ(json["battle"]["items"][0]["class"].GetString(), "Enemy");
    EXPECT_DOUBLE_EQ(json["battle"]["items"][0]["x"].GetDouble(), 12.5);
    EXPECT_TRUE(json["paused"].GetBool());
    EXPECT_TRUE(json["nothing"].IsNull());
    EXPECT_STREQ(json["text"].GetString(), "quote \" and \\ and tab\t");
    EXPECT_TRUE(json["notANumber"].IsNull());
}

TEST(DumpValueTest, DescribesValuesForMessages) {
    EXPECT_EQ(DumpValue::integer(-4).describe(), "-4");
    EXPECT_EQ(DumpValue::real(240.5).describe(), "240.5");
    // Strings are described with their quotes, so a message can tell the text "5" from the number
    // 5.
    EXPECT_EQ(DumpValue::string("FirstScene").describe(), "\"FirstScene\"");
    EXPECT_EQ(DumpValue::boolean(false).describe(), "false");
    EXPECT_EQ(DumpValue().describe(), "null");
    // The temporary tree lives until the end of the full expression, so the pointers from both
    // find() calls are still good when describe() runs. Storing one of them for the next statement
    // would leave it dangling.
    EXPECT_EQ(sample().find("battle")->find("items")->describe(), "an array of 1");
}

} // namespace
