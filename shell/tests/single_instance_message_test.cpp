/*
 * Pins the bytes by which a later start passes on its working directory and command line, and the
 * check of who sent them. Encoding joins the directory and the arguments with "|" and ends with
 * one NUL; decoding stops at the first NUL and splits at the bars. The format has no escape for a
 * bar, so the round trip holds only for text without one.
 */
#include "main/single_instance_message.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

using namespace std::string_literals;

TEST(SingleInstanceMessage, EncodesWorkingDirectoryThenArgumentsEndingWithNul) {
  // The s suffix keeps the NUL in the expected string; a plain literal would end before it.
  EXPECT_EQ(encode_single_instance_message({"/home/ana", {"/usr/bin/tolmur", "tolmur://c/abc"}}),
            "/home/ana|/usr/bin/tolmur|tolmur://c/abc\0"s);
  // The bar after the directory is written even with no arguments, since decoding refuses text
  // without a bar.
  EXPECT_EQ(encode_single_instance_message({"/", {}}), "/|\0"s);
}

struct DecodeCase {
  std::string bytes;
  // Empty when no bar comes before the first NUL, as in "\0/w|prog".
  std::optional<SecondStart> expected;
};

class SingleInstanceDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(SingleInstanceDecode, Reads) {
  EXPECT_EQ(decode_single_instance_message(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstanceDecode,
    testing::Values(
        DecodeCase{"/w|prog|tolmur://a/b\0"s, SecondStart{"/w", {"prog", "tolmur://a/b"}}},
        // Everything after the NUL is not part of the message.
        DecodeCase{"/w|prog\0|junk"s, SecondStart{"/w", {"prog"}}},
        // Without a NUL the whole text counts.
        DecodeCase{"/w|prog", SecondStart{"/w", {"prog"}}},
        // An argument that held "|" arrives split, and empty arguments stay.
        DecodeCase{"/w|prog|a|b||\0"s, SecondStart{"/w", {"prog", "a", "b", "", ""}}},
        DecodeCase{"|\0"s, SecondStart{"", {""}}},
        DecodeCase{"no bar\0"s, std::nullopt}, DecodeCase{"", std::nullopt}, DecodeCase{"\0/w|prog"s, std::nullopt}));

TEST(SingleInstanceMessage, RoundTripsACommandLineWithoutBars) {
  const SecondStart start{"/home/ana/ünï code", {"/opt/tolmur/tolmur", "tolmur://auth/callback?x=1", "--flag"}};
  EXPECT_EQ(decode_single_instance_message(encode_single_instance_message(start)), start);
}

TEST(SingleInstancePeer, AcceptsOnlyTheSameUser) {
  EXPECT_TRUE(single_instance_peer_allowed(1000u, 1000u));
  EXPECT_TRUE(single_instance_peer_allowed(0u, 0u));
  EXPECT_FALSE(single_instance_peer_allowed(1001u, 1000u));
  EXPECT_FALSE(single_instance_peer_allowed(0u, 1000u));  // not even root speaks for another user
  EXPECT_FALSE(single_instance_peer_allowed(1000u, 0u));
  // A peer whose user is unknown is refused like a stranger.
  EXPECT_FALSE(single_instance_peer_allowed(std::nullopt, 1000u));
}

}  // namespace
}  // namespace tolmur
