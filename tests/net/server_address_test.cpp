// The server address: parsing a first line of ./IP.dat, and reading the file.
#include "net/server_address.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using Address = std::array<int, 4>;

// result is what ParseServerAddress returns: 1 for an address, 0 for a refused line. For 0 the
// address field is ignored, and the test expects the caller's bytes untouched.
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
  // The nines stand for what the caller had before. A refused line that wrote any other value into
  // a byte would show in the compare below.
  platform::IPv4Address address{{9, 9, 9, 9}};
  EXPECT_EQ(ParseServerAddress(entry.line.c_str(), &address), entry.result);
  const Address expected = entry.result == 1 ? entry.address : Address{9, 9, 9, 9};
  EXPECT_EQ(Bytes(address), expected);
}

// Each segment is a number clamped to the int range and then cut to its low byte: 300 gives 300 -
// 256 = 44, -1 gives 255, and 2147483904 clamps to 2147483647 and gives 255, where wrapping would
// give 0. White space before the number is skipped, text after it is ignored, and a segment
// without a number is 0, so "..." is 0.0.0.0. A line is refused when it has more or fewer than
// four segments, or a ':' or bracket as in an IPv6 address.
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
                      ParseCase{"1.2.3.\n7", 1, {1, 2, 3, 7}},  // an LF in a line is white space
                      ParseCase{"1.2.3.4\n.5", 0, {}},          // ... and ends no segment
                      ParseCase{OverLong("1.2.3.4", ".9"), 1, {1, 2, 3, 4}},  // cut after 255 bytes
                      ParseCase{OverLong("1.2.3.", "7"), 1, {1, 2, 3, 0}}, ParseCase{"1.2.3", 0, {}},
                      ParseCase{"1.2.3.4.5", 0, {}}, ParseCase{"....", 0, {}}, ParseCase{"localhost", 0, {}},
                      ParseCase{"", 0, {}},
                      // IPv6 addresses with an IPv4 tail hold four '.'-separated parts too
                      ParseCase{"::ffff:127.0.0.1", 0, {}}, ParseCase{"64:ff9b::192.0.2.33", 0, {}},
                      ParseCase{"1::10.0.0.1", 0, {}}, ParseCase{" [1.2.3.4]", 0, {}}));

// port is what FindServerPort returns: 1 to 65535 for a port, 0 for a line that names none, and -1
// for a port that is malformed or out of range. before is not compared for -1.
struct PortCase {
  const char* name;
  std::string line;
  int port;
  std::string before;  // what stands before the port's ':' (the whole line when it names none)
};

class FindServerPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(FindServerPortTest, TakesAPortOnlyWhereItCannotBePartOfTheAddress) {
  const PortCase& entry = GetParam();
  // Starting at -1 shows whether the call set the length at all. It has to do so for a line
  // without a port too.
  int hostLength = -1;
  EXPECT_EQ(FindServerPort(entry.line.c_str(), &hostLength), entry.port);
  if (entry.port >= 0) {
    ASSERT_GE(hostLength, 0);
    EXPECT_EQ(entry.line.substr(0, static_cast<std::size_t>(hostLength)), entry.before);
  }
}

// Without brackets a ':' starts a port only if it is the only one: "2001:db8::5:50092" has several
// and stays an address. A port is one to five digits with at most white space after them, so
// "00080" is 80, while "050092" is refused for its sixth digit although the value is in range.
// 4294967376 is 2^32 + 80 and would pass as 80 if it wrapped at 32 bits. In CutAfter255Bytes the
// ":80" lies past the cut, so no port is seen.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindServerPortTest,
    ::testing::Values(
        PortCase{"IPv4", "203.0.113.5:50092", 50092, "203.0.113.5"},
        PortCase{"IPv6InBrackets", "[2001:db8::5]:50092", 50092, "[2001:db8::5]"},
        PortCase{"Name", "reversi.example.net:50092", 50092, "reversi.example.net"},
        PortCase{"ZoneInBrackets", " [fe80::1%eth0]:1", 1, " [fe80::1%eth0]"},
        PortCase{"HighestPort", "localhost:65535", 65535, "localhost"},
        PortCase{"LeadingZeros", "localhost:00080", 80, "localhost"},
        PortCase{"WhiteSpaceAfterIt", "1.2.3.4:50092 \t\n", 50092, "1.2.3.4"},
        PortCase{"LenientFourParts", " 10. 0.\t0.  300:50092", 50092, " 10. 0.\t0.  300"},
        PortCase{"NoPort", "192.168.0.5", 0, "192.168.0.5"},
        // An IPv6 address without brackets is an address to its last group.
        PortCase{"BareIPv6", "2001:db8::5", 0, "2001:db8::5"},
        PortCase{"BareIPv6EndingInDigits", "2001:db8::5:50092", 0, "2001:db8::5:50092"},
        PortCase{"BareIPv4Tail", "::ffff:127.0.0.1", 0, "::ffff:127.0.0.1"},
        PortCase{"IPv6InBracketsWithoutAPort", "[::1]", 0, "[::1]"},
        PortCase{"OneColonInBrackets", "[a:b]", 0, "[a:b]"},
        PortCase{"CutAfter255Bytes", OverLong("1.2.3.4", ":80"), 0, OverLong("1.2.3.4", "").substr(0, 255)},
        PortCase{"Zero", "1.2.3.4:0", -1, ""}, PortCase{"TooHigh", "[::1]:65536", -1, ""},
        PortCase{"SixDigits", "localhost:050092", -1, ""},
        PortCase{"Overflowing", "localhost:4294967376", -1, ""},
        PortCase{"Empty", "localhost:", -1, ""}, PortCase{"EmptyAfterBrackets", "[::1]:", -1, ""},
        PortCase{"Sign", "1.2.3.4:+80", -1, ""}, PortCase{"SpaceBeforeIt", "1.2.3.4: 80", -1, ""},
        PortCase{"Letters", "reversi.example.net:http", -1, ""},
        PortCase{"TrailingGarbage", "1.2.3.4:80x", -1, ""}),
    [](const ::testing::TestParamInfo<PortCase>& entry) { return std::string(entry.param.name); });

// Result: the number of lines logged so far.
int LoggedLines() {
  // Counts line ends. The tests compare the count before and after a call, so lines logged earlier
  // do not matter.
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
  // The file is found through the working directory, so this object has to exist before IP.dat is
  // written and last until the read is done.
  const ScratchWorkingDirectory directory;
  if (entry.exists) directory.WriteFile("IP.dat", entry.contents);
  const int loggedBefore = LoggedLines();
  ServerAddress server;
  server.ipv4 = platform::IPv4Address{{9, 9, 9, 9}};
  EXPECT_EQ(ReadServerAddress(&server), entry.result);
  // A usable file adds nothing to the log; a refused one adds exactly one line, which holds the
  // reason.
  if (entry.result == 1) {
    EXPECT_EQ(Bytes(server.ipv4), entry.address);
    EXPECT_STREQ(server.host.data(), "") << "four segments are an IPv4 address";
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
        FileCase{"LoneLineFeeds", true, "192.168.0.5\n10.0.0.1\n", 1, {192, 168, 0, 5}, ""},
        FileCase{"LoneLineFeedEndsTheLine", true, "1.2.3.\n7\r\n8", 1, {1, 2, 3, 0}, ""},
        FileCase{
            "HugeAfterTheLine", true, "127.0.0.1\r\n" + std::string(1 << 20, 'x'), 1, {127, 0, 0, 1}, ""},
        FileCase{"Missing", false, "", 0, {}, "missing"}, FileCase{"Empty", true, "", 0, {}, "empty"},
        FileCase{"EmptyFirstLine", true, "\r\n1.2.3.4\r\n", 0, {}, "empty"},
        FileCase{"ThreeSegments", true, "1.2.3\r\n", 0, {}, "four"},
        FileCase{"Binary", true, std::string("1.2\0.3.4\r\n", 10), 0, {}, "zero byte"},
        FileCase{"HugeWithoutLines", true, std::string(1 << 20, '7'), 0, {}, "four"}),
    [](const ::testing::TestParamInfo<FileCase>& file) { return std::string(file.param.name); });

// IP.dat exists here but gives no bytes, a failure that the log keeps apart from "missing" and
// "empty". On Linux a directory can be opened for reading, and only the read itself fails.
TEST(ReadServerAddressFileTest, ADirectoryNamedIpDatIsNotUsable) {
  const ScratchWorkingDirectory directory;
  std::filesystem::create_directory("IP.dat");
  const int loggedBefore = LoggedLines();
  ServerAddress server;
  EXPECT_EQ(ReadServerAddress(&server), 0);
  EXPECT_EQ(LoggedLines(), loggedBefore + 1);
  EXPECT_NE(std::strstr(platform::LogContents(), "cannot be read"), nullptr);
}

// host can differ from line: brackets and surrounding white space are taken off, while a zone and
// a final dot stay.
struct HostCase {
  const char* name;
  std::string line;
  const char* host;  // what is connected to; nullptr when the line is refused
};

// Result: a name of labels of the given lengths, joined by dots ("aaa.bbbb").
std::string Labels(std::initializer_list<int> lengths) {
  std::string name;
  char letter = 'a';
  for (const int length : lengths) {
    // Appended piece by piece: GCC 12 at -O3 warns, wrongly, of an overlap in "." + std::string(...).
    if (!name.empty()) name += '.';
    // The letter moves on with each label, so Labels({2, 3}) gives "aa.bbb".
    name.append(static_cast<std::size_t>(length), letter++);
  }
  return name;
}

class ParseServerHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(ParseServerHostTest, TakesAnIPv6AddressOrAHostNameAndNothingElse) {
  const HostCase& entry = GetParam();
  // With '#' throughout and a zero at the end, the array reads as a string of 255 characters, and
  // a refused line has to leave it so. An accepted host has to bring its own terminator, or the
  // '#' characters behind it would show in the compare.
  std::array<char, 256> host{};
  host.fill('#');
  host.back() = '\0';
  const std::string untouched = host.data();
  EXPECT_EQ(ParseServerHost(entry.line.c_str(), host), entry.host != nullptr ? 1 : 0);
  EXPECT_EQ(std::string(host.data()), entry.host != nullptr ? entry.host : untouched);
}

// These stand at namespace scope because the cases below keep their c_str() pointers, which have
// to stay valid until the tests have run.
const std::string kLongestLabel = Labels({63, 3});
// Labels of 63, 63, 63 and 61 with three dots make 253 characters, the longest name taken. A final
// dot may come on top of that. k253Dot is built from this string, so it has to come after it.
const std::string k253 = Labels({63, 63, 63, 61});
const std::string k253Dot = k253 + ".";

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseServerHostTest,
    ::testing::Values(
        HostCase{"IPv6Loopback", "::1", "::1"}, HostCase{"IPv6InBrackets", "[::1]", "::1"},
        HostCase{"IPv6Full", "[2001:db8:0:0:1:0:0:5]", "2001:db8:0:0:1:0:0:5"},
        HostCase{"IPv6WithAZone", " fe80::1%eth0 \n", "fe80::1%eth0"},
        HostCase{"IPv6WithANumericZone", "[fe80::1%12]", "fe80::1%12"},
        HostCase{"SingleLabel", "localhost", "localhost"},
        HostCase{"Name", "reversi.example.net", "reversi.example.net"},
        HostCase{"ThreeDotsAndAFinalDot", "game.home.example.net.", "game.home.example.net."},
        HostCase{"LoneLineFeedAfterIt", "localhost\n", "localhost"},  // an editor's line end
        HostCase{"HyphensAndDigits", "xn--bcher-kva.ex-4mple.org", "xn--bcher-kva.ex-4mple.org"},
        HostCase{"DigitsInTheLastLabel", "host.x1", "host.x1"},
        HostCase{"LongestLabel", kLongestLabel, kLongestLabel.c_str()},
        HostCase{"LongestName", k253, k253.c_str()},
        HostCase{"LongestNameWithFinalDot", k253Dot, k253Dot.c_str()},
        HostCase{"LabelTooLong", Labels({64, 3}), nullptr}, HostCase{"NameTooLong", k253 + "a", nullptr},
        HostCase{"NumbersOnly", "1.2.3", nullptr}, HostCase{"OneNumber", "2130706433", nullptr},
        HostCase{"HexNumber", "0x7f", nullptr}, HostCase{"LastLabelHex", "a.0x1F", nullptr},
        HostCase{"LeadingHyphen", "-bad.example", nullptr},
        HostCase{"TrailingHyphen", "bad-.example", nullptr}, HostCase{"EmptyLabel", "a..b", nullptr},
        HostCase{"OnlyADot", ".", nullptr}, HostCase{"Underscore", "under_score.example", nullptr},
        HostCase{"Spaces", "not a name", nullptr}, HostCase{"NonAscii", "r\xc3\xa9versi.example", nullptr},
        HostCase{"OpenBracket", "[::1", nullptr}, HostCase{"CloseBracket", "::1]", nullptr},
        HostCase{"NameInBrackets", "[localhost]", nullptr}, HostCase{"NotHex", "::zz", nullptr},
        HostCase{"ZoneMissing", "fe80::1%", nullptr}, HostCase{"PortAfterIt", "[::1]:50091", nullptr},
        HostCase{"Blank", " \t", nullptr}, HostCase{"Empty", "", nullptr}),
    [](const ::testing::TestParamInfo<HostCase>& entry) { return std::string(entry.param.name); });

// A result of 1 covers two kinds of server: a non-empty host, or "" with the four bytes in
// address. logged does not follow from result, because a line can be accepted and still leave a
// hint in the log.
struct HostFileCase {
  const char* name;
  std::string contents;
  int result;
  const char* host;    // when result is 1: "" for an IPv4 address
  Address address;     // when host is ""
  const char* logged;  // a word of the one log line expected, or nullptr for none
  int port = 0;        // when result is 1: the port the line ends in, 0 for none
};

class ReadServerHostTest : public ::testing::TestWithParam<HostFileCase> {};

TEST_P(ReadServerHostTest, ReadsFourSegmentsAsBeforeAndOtherwiseAnIPv6AddressOrAName) {
  const HostFileCase& entry = GetParam();
  const ScratchWorkingDirectory directory;
  directory.WriteFile("IP.dat", entry.contents);
  const int loggedBefore = LoggedLines();
  ServerAddress server;
  ASSERT_EQ(ReadServerAddress(&server), entry.result);
  // entry.host is nullptr in the refused cases, so it may be looked at only here.
  if (entry.result == 1) {
    EXPECT_STREQ(server.host.data(), entry.host);
    if (entry.host[0] == '\0') {
      EXPECT_EQ(Bytes(server.ipv4), entry.address);
    }
    EXPECT_EQ(server.port, entry.port);
  }
  EXPECT_EQ(LoggedLines(), loggedBefore + (entry.logged != nullptr ? 1 : 0));
  if (entry.logged != nullptr) {
    EXPECT_NE(std::strstr(platform::LogContents(), entry.logged), nullptr) << platform::LogContents();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadServerHostTest,
    ::testing::Values(
        HostFileCase{"IPv6", "::1\r\n", 1, "::1", {}, nullptr},
        HostFileCase{"IPv6InBrackets", "[2001:db8::5]\r\n", 1, "2001:db8::5", {}, nullptr},
        HostFileCase{"Name", "localhost\r\n127.0.0.1\r\n", 1, "localhost", {}, nullptr},
        HostFileCase{
            "NameWithFiveParts", "game.home.example.net.\r\n", 1, "game.home.example.net.", {}, nullptr},
        // Four parts are read as ever; the log says how to write such a name.
        HostFileCase{"NameWithFourParts", "game.home.example.net\r\n", 1, "", {0, 0, 0, 0}, "final '.'"},
        HostFileCase{"NameOnLoneLineFeeds", "localhost\n192.168.0.5\n", 1, "localhost", {}, nullptr},
        HostFileCase{"IPv4Mapped", "::ffff:127.0.0.1\r\n", 1, "::ffff:127.0.0.1", {}, nullptr},
        HostFileCase{"IPv4Translated", "64:ff9b::192.0.2.33\r\n", 1, "64:ff9b::192.0.2.33", {}, nullptr},
        HostFileCase{"IPv4TailInBrackets", "[1::10.0.0.1]\r\n", 1, "1::10.0.0.1", {}, nullptr},
        HostFileCase{"Garbage", "not a host!\r\n", 0, nullptr, {}, "four"},
        HostFileCase{"NumbersWithoutFourParts", "127.1\r\n", 0, nullptr, {}, "four"},
        HostFileCase{"IPv4WithAPort", "203.0.113.5:50092\r\n", 1, "", {203, 0, 113, 5}, nullptr, 50092},
        HostFileCase{"IPv6WithAPort", "[2001:db8::5]:50092\r\n", 1, "2001:db8::5", {}, nullptr, 50092},
        HostFileCase{
            "NameWithAPort", "reversi.example.net:50092\n", 1, "reversi.example.net", {}, nullptr, 50092},
        // What stands before the port is read as a line without one, four parts leniently as ever.
        HostFileCase{
            "FourPartsWithAPort", " 10. 0.\t0.  300:50092\r\n", 1, "", {10, 0, 0, 44}, nullptr, 50092},
        HostFileCase{
            "FourPartNameWithAPort", "game.home.example.net:80\r\n", 1, "", {0, 0, 0, 0}, "final '.'", 80},
        HostFileCase{
            "BareIPv6EndingInDigits", "2001:db8::5:50092\r\n", 1, "2001:db8::5:50092", {}, nullptr, 0},
        HostFileCase{"PortZero", "203.0.113.5:0\r\n", 0, nullptr, {}, "port"},
        HostFileCase{"PortTooHigh", "[2001:db8::5]:65536\r\n", 0, nullptr, {}, "port"},
        HostFileCase{"PortNotANumber", "reversi.example.net:http\r\n", 0, nullptr, {}, "port"},
        HostFileCase{"PortWithoutAHost", ":50092\r\n", 0, nullptr, {}, "neither"},
        HostFileCase{"PortAfterGarbage", "not a host!:50092\r\n", 0, nullptr, {}, "neither"}),
    [](const ::testing::TestParamInfo<HostFileCase>& file) { return std::string(file.param.name); });

#ifdef TAVOLEN_SOURCE_DIR
// An example of IP.dat's first line as a document gives it: the documents for players describe the same
// forms, each with the same example, and every example reads as the form it stands for.
struct DocumentedExample {
  // Joined to TAVOLEN_SOURCE_DIR, so these tests read the documents in the source tree and exist
  // only in builds that define it.
  const char* document;  // relative to the source tree
  const char* example;
  enum Form { IPv4, IPv6, Name } form;
  int mentions;  // at least this often (the Windows README is in two languages)
  int port = 0;  // the port the example ends in, 0 for none
};

class DocumentedExampleTest : public ::testing::TestWithParam<DocumentedExample> {};

TEST_P(DocumentedExampleTest, TheDocumentShowsItAndItReadsAsItsForm) {
  const DocumentedExample& entry = GetParam();
  std::ifstream file(std::string(TAVOLEN_SOURCE_DIR) + "/" + entry.document, std::ios::binary);
  ASSERT_TRUE(file) << entry.document;
  // The extra parentheses around the first argument keep this line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int mentions = 0;
  for (std::size_t at = 0; (at = text.find(entry.example, at)) != std::string::npos; ++at) ++mentions;
  EXPECT_GE(mentions, entry.mentions) << entry.document << " no longer shows " << entry.example;

  int hostLength = -1;
  EXPECT_EQ(FindServerPort(entry.example, &hostLength), entry.port) << entry.example;
  ASSERT_GE(hostLength, 0);
  // "[2001:db8::5]:50092" has a host length of 13, which leaves "[2001:db8::5]" for the parsers
  // below.
  const std::string rest(entry.example, static_cast<std::size_t>(hostLength));
  platform::IPv4Address address{};
  std::array<char, 256> host{};
  // An IPv4 example has to pass here and the other forms have to fail, since four segments win
  // over a name. "reversi.example.net" has three parts and so goes on to ParseServerHost.
  EXPECT_EQ(ParseServerAddress(rest.c_str(), &address), entry.form == DocumentedExample::IPv4 ? 1 : 0);
  if (entry.form != DocumentedExample::IPv4) {
    ASSERT_EQ(ParseServerHost(rest.c_str(), host), 1) << entry.example;
    const bool bracketed = !rest.empty() && rest.front() == '[';
    EXPECT_EQ(host.data(), bracketed ? rest.substr(1, rest.size() - 2) : rest);
    // An IPv6 address holds a ':' and a host name cannot, so the colon tells the two forms apart.
    EXPECT_EQ(std::strchr(host.data(), ':') != nullptr, entry.form == DocumentedExample::IPv6);
  }
}

// Paths from the root of the source tree. Moving a document means changing its path here, or the
// test stops with that path as its message.
constexpr const char* kManualPage = "packaging/tavolen.6.in";
constexpr const char* kWindowsReadme = "packaging/windows/README.txt";

// The same six examples for each of the three documents, every form with and without a port. An
// example changed in one document has to change in the others and in its rows here.
INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentedExampleTest,
    ::testing::Values(DocumentedExample{"README.md", "192.168.0.5", DocumentedExample::IPv4, 1},
                      DocumentedExample{"README.md", "2001:db8::5", DocumentedExample::IPv6, 1},
                      DocumentedExample{"README.md", "reversi.example.net", DocumentedExample::Name, 1},
                      DocumentedExample{kManualPage, "192.168.0.5", DocumentedExample::IPv4, 1},
                      DocumentedExample{kManualPage, "2001:db8::5", DocumentedExample::IPv6, 1},
                      DocumentedExample{kManualPage, "reversi.example.net", DocumentedExample::Name, 1},
                      DocumentedExample{kWindowsReadme, "192.168.0.5", DocumentedExample::IPv4, 2},
                      DocumentedExample{kWindowsReadme, "2001:db8::5", DocumentedExample::IPv6, 2},
                      DocumentedExample{kWindowsReadme, "reversi.example.net", DocumentedExample::Name, 2},
                      DocumentedExample{"README.md", "203.0.113.5:50092", DocumentedExample::IPv4, 1, 50092},
                      DocumentedExample{
                          "README.md", "[2001:db8::5]:50092", DocumentedExample::IPv6, 1, 50092},
                      DocumentedExample{
                          "README.md", "reversi.example.net:50092", DocumentedExample::Name, 1, 50092},
                      DocumentedExample{kManualPage, "203.0.113.5:50092", DocumentedExample::IPv4, 1, 50092},
                      DocumentedExample{
                          kManualPage, "[2001:db8::5]:50092", DocumentedExample::IPv6, 1, 50092},
                      DocumentedExample{
                          kManualPage, "reversi.example.net:50092", DocumentedExample::Name, 1, 50092},
                      DocumentedExample{
                          kWindowsReadme, "203.0.113.5:50092", DocumentedExample::IPv4, 2, 50092},
                      DocumentedExample{
                          kWindowsReadme, "[2001:db8::5]:50092", DocumentedExample::IPv6, 2, 50092},
                      DocumentedExample{
                          kWindowsReadme, "reversi.example.net:50092", DocumentedExample::Name, 2, 50092}));
#endif

}  // namespace
}  // namespace tavolen::testing
