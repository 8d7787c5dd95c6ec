/*
 * Checks how a condition made of a field path, an operator and a value is parsed and then judged
 * against a JSON state. The table test sends the texts of each row through ParseOp and ParseValue,
 * builds a StateCondition from the results and compares Holds on the shared Dump() with the answer
 * in the row. The other tests settle which JSON type a bare or quoted value gets and how Describe
 * and DescribeActual word a condition. The sample state is built once and handed out as const.
 */
#include "app/state_condition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sky {
namespace {

// The lambda runs on the first call only, and later calls return the same object. "big" is 2^53 +
// 1, which a double cannot hold: it would round to 9007199254740992, so the two "big" rows hold
// only if integers are compared as integers.
const nlohmann::json& Dump() {
  static const nlohmann::json dump = [] {
    nlohmann::json d = nlohmann::json::parse(R"({
      "scene": "PlanningScene", "frame": 10, "time": 0.5, "coins": -250,
      "labels": {"CoinsText": "500", "QualityText": "87 %", "Empty": ""},
      "records": [{"quality": 80, "gridX": 0}, {"quality": 95, "gridX": 3}],
      "construction": null, "flag": true, "big": 9007199254740993
    })");
    // JSON text has no way to write NaN, so this member is added after parsing.
    d["bad"] = std::nan("");
    return d;
  }();
  return dump;
}

// One row of the table. `quoted` goes to ParseValue and decides the type: 500 unquoted becomes a
// number, quoted it stays a text.
struct Case {
  std::string field;
  std::string op;
  std::string value;
  bool quoted;
  bool holds;
};

// The rows show that the type of the expected value picks the comparison. The label "500" differs
// from the quoted "500.0" as a text, yet is greater than the bare 499.5 as a number. "87 %" is not
// a number as a whole, so it is not above 5 and is unequal to 87.
TEST(StateCondition, OperatorsOnADumpTable) {
  const std::vector<Case> cases = {
      // numbers compare numerically, whatever their JSON type
      {"frame", "==", "10", false, true},
      {"frame", "!=", "10", false, false},
      {"frame", "<", "11", false, true},
      {"frame", "<", "10", false, false},
      {"frame", "<=", "10", false, true},
      {"frame", ">", "10", false, false},
      {"frame", ">", "9.5", false, true},
      {"frame", ">=", "10", false, true},
      {"frame", "==", "10.0", false, true},
      {"frame", "==", "1e1", false, true},
      {"time", "==", "0.5", false, true},
      {"time", "<", "0.25", false, false},
      {"coins", "<", "0", false, true},
      {"coins", ">=", "-250", false, true},
      {"big", "==", "9007199254740993", false, true},
      {"big", "==", "9007199254740992", false, false},
      // texts compare as texts
      {"scene", "==", "PlanningScene", false, true},
      {"scene", "!=", "PlanningScene", false, false},
      {"scene", "==", "planningscene", false, false},
      {"scene", "<", "Q", false, true},
      {"scene", ">=", "PlanningScene", false, true},
      {"labels.QualityText", "==", "87 %", true, true},
      {"labels.Empty", "==", "", true, true},
      {"labels.CoinsText", "==", "500", true, true},
      {"labels.CoinsText", "==", "500.0", true, false},
      // a label that holds a number compares numerically with a number
      {"labels.CoinsText", "==", "500", false, true},
      {"labels.CoinsText", ">", "499.5", false, true},
      {"labels.CoinsText", "<", "1000", false, true},
      {"labels.QualityText", ">", "5", false, false},
      {"labels.QualityText", "!=", "87", false, true},
      // booleans and null: equality only
      {"flag", "==", "true", false, true},
      {"flag", "!=", "false", false, true},
      {"flag", ">", "false", false, false},
      {"flag", "==", "true", true, false},
      {"construction", "==", "null", false, true},
      {"construction", "!=", "null", false, false},
      {"frame", "==", "null", false, false},
      {"frame", "!=", "null", false, true},
      // paths: object members, array indices, array length; absent reads null
      {"records.1.quality", "==", "95", false, true},
      {"records.0.gridX", "<", "1", false, true},
      {"records.length", "==", "2", false, true},
      {"records.2.quality", "==", "null", false, true},
      {"records.x.quality", "==", "null", false, true},
      {"records.-1.quality", "==", "null", false, true},
      {"construction.placedBlocks", "==", "null", false, true},
      {"construction.placedBlocks", ">", "0", false, false},
      {"frame.inner", "==", "null", false, true},
      {"nothing", "==", "null", false, true},
      {"nothing", "<", "1", false, false},
      {"nothing", "!=", "0", false, true},
      // NaN equals nothing and has no order
      {"bad", "==", "0", false, false},
      {"bad", "<", "0", false, false},
      {"bad", "!=", "0", false, true},
  };
  for (const Case& c : cases) {
    const auto op = StateCondition::ParseOp(c.op);
    // Stops the test here, because the next statement dereferences the optional.
    ASSERT_TRUE(op.has_value()) << c.op;
    const StateCondition condition(c.field, *op, StateCondition::ParseValue(c.value, c.quoted));
    // A failed row does not end the loop, so the message names the condition and the value it met.
    EXPECT_EQ(condition.Holds(Dump()), c.holds)
        << condition.Describe() << " with " << condition.DescribeActual(Dump());
  }
}

// A bare text becomes a number only if all of it reads as one: "12abc" stays a text, and so does
// "nan", which some number parsers accept. Near misses of an operator, and the empty text, give no
// operator.
TEST(StateCondition, ParsesBareValuesByTheirLook) {
  EXPECT_TRUE(StateCondition::ParseValue("12", false).is_number_integer());
  EXPECT_TRUE(StateCondition::ParseValue("-1.5", false).is_number_float());
  EXPECT_EQ(StateCondition::ParseValue("true", false), true);
  EXPECT_EQ(StateCondition::ParseValue("false", false), false);
  EXPECT_TRUE(StateCondition::ParseValue("null", false).is_null());
  EXPECT_EQ(StateCondition::ParseValue("nan", false), "nan");
  EXPECT_EQ(StateCondition::ParseValue("12abc", false), "12abc");
  EXPECT_EQ(StateCondition::ParseValue("true", true), "true");
  for (const char* bad : {"=", "===", "=<", "<>", "", "eq"})
    EXPECT_FALSE(StateCondition::ParseOp(bad)) << bad;
}

TEST(StateCondition, DescribesTheExpectationAndTheActualValue) {
  const StateCondition frame("frame", CompareOp::GreaterEqual, 11);
  EXPECT_EQ(frame.Describe(), "frame >= 11");
  EXPECT_EQ(frame.DescribeActual(Dump()), "frame is 10");
  const StateCondition label("labels.QualityText", CompareOp::Equal, "90 %");
  EXPECT_EQ(label.Describe(), "labels.QualityText == \"90 %\"");
  EXPECT_EQ(label.DescribeActual(Dump()), "labels.QualityText is \"87 %\"");
  // The dump has two records, so index 5 is past the end. The description says "absent", although
  // a comparison treats such a path as null.
  EXPECT_EQ(StateCondition("records.5", CompareOp::Equal, nullptr).DescribeActual(Dump()),
            "records.5 is absent");
}

}  // namespace
}  // namespace sky
