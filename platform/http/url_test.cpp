/*
 * Checks the escaping both ways against fixed texts: single values through PercentEncode and
 * PercentDecode, then a whole form.
 */
#include "platform/http/url.h"

#include <gtest/gtest.h>

namespace http {
namespace {

TEST(Url, PercentEncodingLeavesNoCharacterThatCouldChangeTheAddress) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"ann", "ann"},
      {"a b&c", "a%20b%26c"},
      {"../admin?x=1#f", "..%2Fadmin%3Fx%3D1%23f"},
      {"Zo\xC3\xAB", "Zo%C3%AB"},
      {"a+b", "a%2Bb"},
      {"safe-._~", "safe-._~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentEncode(c.in), c.out);
    EXPECT_EQ(PercentDecode(c.out), std::string(c.in));
  }
  // One escape lacks its second digit, the other has two characters that are no hex digits; both
  // must give nothing instead of a partial text.
  EXPECT_EQ(PercentDecode("%2"), std::nullopt);
  EXPECT_EQ(PercentDecode("%zz"), std::nullopt);
}

TEST(Url, FormsRoundTripInOrder) {
  const FormFields fields = {{"userName", "ann lee"}, {"password", "p&ss=1"}, {"empty", ""}};
  const std::string encoded = EncodeForm(fields);
  EXPECT_EQ(encoded, "userName=ann+lee&password=p%26ss%3D1&empty=");
  // Compares names, values and order, including the field whose value is empty.
  EXPECT_EQ(DecodeForm(encoded), fields);
}

}  // namespace
}  // namespace http
