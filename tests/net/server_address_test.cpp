// The server address: parsing a first line of ./IP.dat, and reading the file.
#include "net/server_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using Address = std::array<int, 4>;

struct ParseCase {
  std::string line;
  int result;
  Address address;  // expected when result is 1
};

// A line of exactly 255 bytes starting with prefix, padded with spaces, then suffix after it.
std::string OverLong(const std::string& prefix, const std::string& suffix) {
  return prefix + std::string(255 - prefix.size(), ' ') + suffix;
}

Address Bytes(const platform::IPv4Address& address) {
  return {address.bytes[0], address.bytes[1], address.bytes[2], address.bytes[3]};
}

class ParseServerAddressTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseServerAddressTest, GivesTheAddressBytesOfFourSegments) {
  const ParseCase& entry = GetParam();
  platform::IPv4Address address{{9, 9, 9, 9}};
  EXPECT_EQ(ParseServerAddress(entry.line.c_str(), &address), entry.result);
  const Address expected = entry.result == 1 ? entry.address : Address{9, 9, 9, 9};
  EXPECT_EQ(Bytes(address), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseServerAddressTest,
    ::testing::Values(ParseCase{"192.168.0.5\r\n", 1, {192, 168, 0, 5}},  //
                      ParseCase{"10.0.0.300", 1, {10, 0, 0, 44}},
                      ParseCase{" 10. 0.\t0.  300", 1, {10, 0, 0, 44}},
                      ParseCase{"\x0b"
                                "1.\x0c"
                                "2.\r3.\n4",
                                1,
                                {1, 2, 3, 4}},
                      ParseCase{"+1.-1.-256.+257", 1, {1, 255, 0, 1}},
                      ParseCase{"2147483647.-2147483648.2147483904.-2147483904", 1, {255, 0, 255, 0}},
                      ParseCase{
                          "99999999999999999999.-99999999999999999999.4294967296.1", 1, {255, 0, 255, 1}},
                      ParseCase{"12ab.3 4.5x.6-7", 1, {12, 3, 5, 6}}, ParseCase{"a.+.-.", 1, {0, 0, 0, 0}},
                      ParseCase{"...", 1, {0, 0, 0, 0}},
                      ParseCase{"1.2.3.\n7", 1, {1, 2, 3, 7}},  // a lone LF stays in the line
                      ParseCase{"1.2.3.4\n.5", 0, {}},          // ... so this line has five segments
                      ParseCase{OverLong("1.2.3.4", ".9"), 1, {1, 2, 3, 4}},  // cut after 255 bytes
                      ParseCase{OverLong("1.2.3.", "7"), 1, {1, 2, 3, 0}}, ParseCase{"1.2.3", 0, {}},
                      ParseCase{"1.2.3.4.5", 0, {}}, ParseCase{"....", 0, {}}, ParseCase{"localhost", 0, {}},
                      ParseCase{"", 0, {}}));

// Result: the number of lines logged so far.
int LoggedLines() {
  int lines = 0;
  for (const char* at = platform::LogContents(); *at != '\0'; ++at) lines += *at == '\n' ? 1 : 0;
  return lines;
}

struct FileCase {
  const char* name;
  bool exists;
  std::string contents;
  int result;
  Address address;     // expected when result is 1
  const char* logged;  // a word of the one log line expected when result is 0
};

class ReadServerAddressTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadServerAddressTest, ReadsTheFirstLineOrSaysWhyNot) {
  const FileCase& entry = GetParam();
  const ScratchWorkingDirectory directory;
  if (entry.exists) directory.WriteFile("IP.dat", entry.contents);
  const int loggedBefore = LoggedLines();
  platform::IPv4Address address{{9, 9, 9, 9}};
  EXPECT_EQ(ReadServerAddress(&address), entry.result);
  if (entry.result == 1) {
    EXPECT_EQ(Bytes(address), entry.address);
    EXPECT_EQ(LoggedLines(), loggedBefore);
  } else {
    EXPECT_EQ(LoggedLines(), loggedBefore + 1);
    EXPECT_NE(std::strstr(platform::LogContents(), entry.logged), nullptr) << platform::LogContents();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadServerAddressTest,
    ::testing::Values(
        FileCase{"Plain", true, "192.168.0.5\r\n127.0.0.1\r\n", 1, {192, 168, 0, 5}, ""},
        FileCase{"NoLineEnd", true, "10.0.0.300", 1, {10, 0, 0, 44}, ""},
        FileCase{"LoneLineFeed", true, "1.2.3.\n7\r\n8", 1, {1, 2, 3, 7}, ""},
        FileCase{
            "HugeAfterTheLine", true, "127.0.0.1\r\n" + std::string(1 << 20, 'x'), 1, {127, 0, 0, 1}, ""},
        FileCase{"Missing", false, "", 0, {}, "missing"}, FileCase{"Empty", true, "", 0, {}, "empty"},
        FileCase{"EmptyFirstLine", true, "\r\n1.2.3.4\r\n", 0, {}, "empty"},
        FileCase{"ThreeSegments", true, "1.2.3\r\n", 0, {}, "four"},
        FileCase{"Binary", true, std::string("1.2\0.3.4\r\n", 10), 0, {}, "zero byte"},
        FileCase{"HugeWithoutLines", true, std::string(1 << 20, '7'), 0, {}, "four"}),
    [](const ::testing::TestParamInfo<FileCase>& file) { return std::string(file.param.name); });

TEST(ReadServerAddressFileTest, ADirectoryNamedIpDatIsNotUsable) {
  const ScratchWorkingDirectory directory;
  std::filesystem::create_directory("IP.dat");
  const int loggedBefore = LoggedLines();
  platform::IPv4Address address{{9, 9, 9, 9}};
  EXPECT_EQ(ReadServerAddress(&address), 0);
  EXPECT_EQ(LoggedLines(), loggedBefore + 1);
  EXPECT_NE(std::strstr(platform::LogContents(), "cannot be read"), nullptr);
}

}  // namespace
}  // namespace tavolen::testing
