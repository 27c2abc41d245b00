/*
 * Checks from a table of sizes and result codes when a NAT-PMP reply counts as fitting. With
 * result code 0 the size must equal the expected one exactly; with an error code 8 bytes are
 * enough, whichever reply was expected. Each row fills one buffer, and its name becomes the test's
 * name.
 */
#include "platform/port_mapping/natpmp_reply.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavolen::testing {
namespace {

using platform::kMappingReplySize;
using platform::kPublicAddressReplySize;

struct ReplyCase {
  const char* name;
  int size;
  unsigned char resultCode;
  int expected;
  bool fits;
};

class NatPmpReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NatPmpReplyTest, OnlyWholeRepliesOrErrorRepliesGoToTheLibrary) {
  // The four spare bytes keep the writes to reply[1] and reply[3] in bounds when the size is 0;
  // the function is still given the row's own size.
  std::vector<unsigned char> reply(static_cast<std::size_t>(GetParam().size) + 4, 0);
  reply[1] = 128;
  // The result code is 16 bits, high byte first, in bytes 2 and 3, so code 3 is stored as 0, 3.
  reply[3] = GetParam().resultCode;
  EXPECT_EQ(platform::NatPmpReplyFits(reply.data(), GetParam().size, GetParam().expected), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NatPmpReplyTest,
    ::testing::Values(ReplyCase{"WholePublicAddress", 12, 0, kPublicAddressReplySize, true},
                      ReplyCase{"WholeMapping", 16, 0, kMappingReplySize, true},
                      ReplyCase{"MappingSizeForAPublicAddress", 16, 0, kPublicAddressReplySize, false},
                      ReplyCase{"PublicAddressSizeForAMapping", 12, 0, kMappingReplySize, false},
                      ReplyCase{"ShortWithoutError", 8, 0, kMappingReplySize, false},
                      ReplyCase{"ShortErrorReply", 8, 3, kMappingReplySize, true},
                      ReplyCase{"TooShortForAnError", 7, 3, kPublicAddressReplySize, false},
                      ReplyCase{"Empty", 0, 0, kPublicAddressReplySize, false},
                      ReplyCase{"LongerThanAnyReply", 1400, 0, kMappingReplySize, false}),
    [](const ::testing::TestParamInfo<ReplyCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavolen::testing
