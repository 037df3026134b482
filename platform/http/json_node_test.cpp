/*
 * Pins down how JSONNode reads, edits and writes JSON text. Most tests parse a raw string through
 * ParseOk, reach values by chained operator[] and compare the typed readers with exact results; an
 * absent value or one of the wrong kind must come back as a null node or an empty optional. Others
 * build an object with Set and compare the text ToString gives. The failure and depth tests call
 * JSONNode::Parse directly, because there a refusal is the expected result.
 */
#include "platform/http/json_node.h"

#include <gtest/gtest.h>

namespace http {
namespace {

// The check does not stop the test when parsing fails. value_or then hands on a default node, so
// the lookups that follow still run instead of reading an empty optional.
JSONNode ParseOk(std::string_view text) {
  std::string error;
  auto node = JSONNode::Parse(text, &error);
  EXPECT_TRUE(node.has_value()) << error;
  return node.value_or(JSONNode());
}

TEST(JSONNode, MissingKeysAndIndicesIntoScalarsGiveNullInsteadOfFailing) {
  const JSONNode root = ParseOk(R"({"data":[{"name":"ann"}],"status":true})");
  EXPECT_EQ(root["data"][0]["name"].Value(), "ann");
  EXPECT_TRUE(root["data"][5]["name"].IsNull());
  EXPECT_TRUE(root["status"]["x"][3].IsNull());
  EXPECT_TRUE(root["missing"].IsNull());
  EXPECT_TRUE(root[0].IsNull());
  EXPECT_TRUE(root["data"][-1].IsNull());
  EXPECT_EQ(root["missing"].Value(), "");
  EXPECT_EQ(root["missing"].Count(), 0u);
}

TEST(JSONNode, ObjectsKeepTheirKeyOrderWhenReadAndWritten) {
  const std::string text = R"({"zeta":1,"alpha":2,"mid":{"b":1,"a":2}})";
  const JSONNode root = ParseOk(text);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(root.ToString(), text);

  JSONNode built = JSONNode::MakeObject();
  // userName is set twice: the second Set must replace the value but leave the key in its first
  // place, so bob comes out ahead of password.
  built.Set("userName", "ann").Set("password", "x").Set("loginType", "mobile").Set("userName", "bob");
  EXPECT_EQ(built.ToString(), R"({"userName":"bob","password":"x","loginType":"mobile"})");
}

TEST(JSONNode, NumbersReadAsTextAndTextReadsAsNumbers) {
  const JSONNode root = ParseOk(R"({"i":3,"f":2.5,"s":"3","sf":"2.50","neg":"-7","bad":"3a","whole":"4.0","b":true})");
  struct Case {
    const char* key;
    std::string text;
    // Empty where no whole number can be read: 2.5 and "2.50" must not be rounded, while "4.0" has
    // no fraction left and reads as 4.
    std::optional<std::int64_t> whole;
    std::optional<double> decimal;
  };
  const Case cases[] = {
      {"i", "3", 3, 3.0},       {"f", "2.5", std::nullopt, 2.5}, {"s", "3", 3, 3.0},
      {"sf", "2.50", std::nullopt, 2.5}, {"neg", "-7", -7, -7.0}, {"bad", "3a", std::nullopt, std::nullopt},
      {"whole", "4.0", 4, 4.0}, {"b", "true", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(root[c.key].Value(), c.text);
    EXPECT_EQ(root[c.key].AsInt64(), c.whole);
    EXPECT_EQ(root[c.key].AsDouble(), c.decimal);
  }
}

TEST(JSONNode, SixtyFourBitIntegersStayExact) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reader going through double
  // would end in 992. The value of over is past INT64_MAX and must read as nothing instead of
  // wrapping to -1.
  const JSONNode root = ParseOk(R"({"big":9007199254740993,"min":-9223372036854775808,"over":18446744073709551615})");
  EXPECT_EQ(root["big"].AsInt64(), 9007199254740993LL);
  EXPECT_EQ(root["big"].Value(), "9007199254740993");
  EXPECT_EQ(root["min"].AsInt64(), INT64_MIN);
  EXPECT_EQ(root["over"].AsInt64(), std::nullopt);
  EXPECT_EQ(root["big"].AsInt(), std::nullopt) << "does not fit 32 bits";
  JSONNode out = JSONNode::MakeObject();
  out.Set("id", static_cast<long long>(INT64_MAX));
  EXPECT_EQ(out.ToString(), R"({"id":9223372036854775807})");
}

TEST(JSONNode, FlagsReadFromFlagsTextsAndWholeNumbers) {
  const JSONNode root = ParseOk(R"([true,"false",1,0,"yes",null])");
  EXPECT_EQ(root[0].AsBool(), true);
  EXPECT_EQ(root[1].AsBool(), false);
  EXPECT_EQ(root[2].AsBool(), true);
  EXPECT_EQ(root[3].AsBool(), false);
  EXPECT_EQ(root[4].AsBool(), std::nullopt);
  EXPECT_EQ(root[5].AsBool(), std::nullopt);
}

TEST(JSONNode, MalformedOrEmptyTextIsAClearFailure) {
  for (std::string_view text : {"", "not json", "{\"a\":1", "{\"a\":1} trailing", "<html>502</html>"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(JSONNode::Parse(text, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(JSONNode, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
  const auto nested = [](std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(JSONNode::Parse(nested(JSONNode::kMaxDepth, '[', ']')).has_value());
  std::string atLimit;
  // Opens kMaxDepth objects. The innermost 1 is a scalar and adds no level, so the text sits
  // exactly at the limit.
  for (std::size_t i = 0; i < JSONNode::kMaxDepth; ++i) atLimit += "{\"a\":";
  atLimit += "1" + std::string(JSONNode::kMaxDepth, '}');
  EXPECT_TRUE(JSONNode::Parse(atLimit).has_value());
  // The third text never closes its arrays, yet its error must name the depth: the limit has to be
  // noticed before the missing brackets are.
  for (const std::string& text : {nested(JSONNode::kMaxDepth + 1, '[', ']'), nested(100'000, '[', ']'),
                                  "{\"a\":" + std::string(100'000, '[')}) {
    std::string error;
    EXPECT_FALSE(JSONNode::Parse(text, &error).has_value());
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  }
  EXPECT_TRUE(JSONNode::Parse(R"({"text":")" + std::string(500, '[') + R"("})").has_value())
      << "brackets inside a text do not count";
}

TEST(JSONNode, WriterEscapesAndKeepsUtf8) {
  JSONNode out = JSONNode::MakeObject();
  out.Set("msg", "quote \" slash \\ line\nend \x01 caf\xC3\xA9");
  EXPECT_EQ(out.ToString(), "{\"msg\":\"quote \\\" slash \\\\ line\\nend \\u0001 caf\xC3\xA9\"}");
  JSONNode bad = JSONNode::MakeObject();
  // The space after \xFF ends the hex escape; without it the b of byte would be taken as another
  // hex digit.
  bad.Set("name", "bad \xFF byte");
  EXPECT_NO_THROW((void)bad.ToString());
}

TEST(JSONNode, FractionsAreWrittenAsTheCallerMeantThem) {
  JSONNode out = JSONNode::MakeObject();
  // 12.3f widened to double is about 12.3000002, so a float has to be written with the digits that
  // identify the float.
  out.Set("duration", 12.3f).Set("whole", 3.0f).Set("d", 0.1);
  EXPECT_EQ(out.ToString(), R"({"duration":12.3,"whole":3.0,"d":0.1})");
}

TEST(JSONNode, ChildrenAreValuesSoChangingOneLeavesTheParentAlone) {
  const JSONNode root = ParseOk(R"({"a":{"x":1}})");
  JSONNode child = root["a"];
  child.Set("y", 2);
  EXPECT_EQ(root.ToString(), R"({"a":{"x":1}})");
  EXPECT_EQ(child.ToString(), R"({"x":1,"y":2})");
  JSONNode copy = root;
  copy.Set("b", true);
  EXPECT_FALSE(root.Has("b"));
}

}  // namespace
}  // namespace http
