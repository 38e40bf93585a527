/*
 * Checks a JSON parser that agrees with nlohmann's own, except that a byte array at args.png is
 * stored as compact binary. To compare the two, as_plain first undoes that difference. The last
 * tests pin the length limit.
 */
#include "main/envelope_parser.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

using json = nlohmann::json;

// The document with every binary value turned back into an array of numbers.
json as_plain(json value) {
  // The library treats a binary value and an array of the same numbers as unequal, so it has to be
  // converted before comparing.
  if (value.is_binary()) {
    json array = json::array();
    for (std::uint8_t b : value.get_binary()) array.push_back(b);
    return array;
  }
  if (value.is_structured()) {
    for (auto& element : value) element = as_plain(element);
  }
  return value;
}

TEST(ParseEnvelope, KeepsTheBytesOfArgsPngCompact) {
  std::optional<json> parsed = parse_envelope(R"({"key":"k","cmd":"copy_image","args":{"png":[137,80,0,255]}})");
  ASSERT_TRUE(parsed);
  const json& png = (*parsed)["args"]["png"];
  ASSERT_TRUE(png.is_binary());
  // The cast drops the library's subtype wrapper, leaving just the bytes to compare.
  EXPECT_EQ(static_cast<const std::vector<std::uint8_t>&>(png.get_binary()), (std::vector<std::uint8_t>{137, 80, 0, 255}));
}

TEST(ParseEnvelope, IsJsonParseEverywhereElse) {
  // Many rows nearly qualify as bytes: 256, -1, 1.5, or a nested value after a byte was already
  // read. They must fall back to an ordinary array without losing the earlier elements. With a
  // repeated "png" key the last one wins, as in json::parse.
  const char* texts[] = {
      R"({"args":{"png":[1,256]}})",
      R"({"args":{"png":[1,-1]}})",
      R"({"args":{"png":[1,1.5]}})",
      R"({"args":{"png":[1,"1"]}})",
      R"({"args":{"png":[1,[2],3]}})",
      R"({"args":{"png":[1,{"a":2},3]}})",
      R"({"args":{"png":[]}})",
      R"({"args":{"png":[1],"png":[2,300]}})",
      R"({"args":{"png":"137"},"x":[1,2]})",
      R"({"png":[1,2],"args":{"x":{"png":[1]},"y":[[1]]}})",
      R"({"args":[{"png":[1]}],"z":{"args":{"png":[1]}}})",
      R"([{"args":{"png":[1]}}])",
      R"({"key":"k","cmd":"set_theme","args":{"pref":" dark\n","dark":true,"n":null,"f":-0.5e3}})",
      R"("text")", "7", "null", " [ ] ",
  };
  for (const char* text : texts) {
    std::optional<json> parsed = parse_envelope(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(as_plain(*parsed), json::parse(text)) << text;
  }
  // Outside args.png nothing becomes binary.
  EXPECT_TRUE((*parse_envelope(R"({"png":[1,2],"args":{"x":[1]}})"))["png"].is_array());
  EXPECT_TRUE((*parse_envelope(R"({"args":{"x":[1]}})"))["args"]["x"].is_array());
}

TEST(ParseEnvelope, RefusesWhatIsNotJson) {
  // Malformed text gives an empty result instead of an exception, including trailing text and
  // invalid UTF-8.
  for (const char* text : {"", "{", R"({"a":1} x)", R"({"a":[1,2})", "{'a':1}", "\"\xFF\"", "[1,]", "nul"}) {
    EXPECT_FALSE(parse_envelope(text)) << text;
  }
}

TEST(ParseEnvelope, RefusesATextLongerThanTheLargestCallUnread) {
  // Padded with white space, so only the length tells them apart.
  const std::string call = R"({"cmd":"secret_get","args":{}})";
  // Pads to exactly the limit, which is still accepted; one more space tips it over.
  std::string longest = call + std::string(kMaxEnvelopeBytes - call.size(), ' ');
  EXPECT_TRUE(parse_envelope(longest));
  longest.push_back(' ');
  EXPECT_FALSE(parse_envelope(longest));
}

TEST(ParseEnvelope, TheLimitHoldsTheLargestImageCopy) {
  // A byte takes at most four characters in the array, three digits and a comma as in "255,",
  // hence the factor 4.
  EXPECT_GE(kMaxEnvelopeBytes, std::string(R"({"key":"","cmd":"copy_image","args":{"png":[]}})").size() + 64 +
                                   4 * kMaxPngBytes);
}

}  // namespace
}  // namespace tolmur
