/*
 * Tests base64Encode and base64Decode on known input/output pairs in both directions. It also
 * checks that decoding rejects wrongly padded, truncated, badly placed padding, invalid-character
 * and whitespace-containing text by returning nullopt.
 */
#include "platform/foundation/base64.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
  // Converts each char to a byte so the vectors can be compared with the encoder's byte input.
  return {text.begin(), text.end()};
}

TEST(Base64Test, MatchesTheStandardVectorsBothWays) {
  const std::pair<std::string, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {std::string("\xff\xfe\x00", 3), "//4A"}};
  // Each vector is checked both ways; the streamed text names which encoding failed.
  for (const auto& [plain, encoded] : vectors) {
    const auto raw = bytes(plain);
    EXPECT_EQ(base64Encode(raw), encoded);
    EXPECT_EQ(base64Decode(encoded), raw) << encoded;
  }
}

TEST(Base64Test, RejectsMalformedText) {
  // Covers, in turn: short padding, missing padding, too much padding, leading padding, an invalid
  // character, data after padding and an embedded space.
  for (const char* bad : {"Zg=", "Zg", "Z===", "=Zg=", "Zm9v!A==", "Zg==Zg==", "Zm 9v"})
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace foundation
