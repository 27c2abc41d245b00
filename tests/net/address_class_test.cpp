/*
 * Checks address classification against a table of literals, then which classes count as reachable
 * from outside, then the slot that passes port-mapping news from one thread to another. The table
 * drives a parameterized test, so each row runs and fails on its own. The slot tests first fix its
 * behaviour on a single thread, where newer news replaces older and a take empties the slot. They
 * then repeat the exchange with a concurrent publisher, using numbered news to show mixing,
 * repetition or reordering.
 */
#include "platform/port_mapping/address_class.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/port_mapping/news_slot.h"

namespace tavolen::testing {
namespace {

using platform::AddressClass;

struct ClassCase {
  // The text exactly as handed to the classifier; it may be empty or malformed, in which case the
  // row expects Invalid.
  const char* address;
  AddressClass type;
};

class AddressClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(AddressClassTest, ClassifiesByTheRangeTheAddressLiesIn) {
  // The address is streamed into the message because a mismatch between enum values alone would
  // not tell which row failed.
  EXPECT_EQ(platform::ClassifyAddress(GetParam().address), GetParam().type) << GetParam().address;
}

// The edges of each range on both sides, since a mask one bit off shows only there.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AddressClassTest,
    ::testing::Values(ClassCase{"10.0.0.0", AddressClass::Private}, ClassCase{"10.255.255.255", AddressClass::Private},
                      ClassCase{"9.255.255.255", AddressClass::Global}, ClassCase{"11.0.0.1", AddressClass::Global},
                      ClassCase{"172.16.0.1", AddressClass::Private}, ClassCase{"172.31.255.254", AddressClass::Private},
                      ClassCase{"172.15.255.255", AddressClass::Global}, ClassCase{"172.32.0.0", AddressClass::Global},
                      ClassCase{"192.168.0.5", AddressClass::Private}, ClassCase{"192.169.0.1", AddressClass::Global},
                      ClassCase{"100.64.0.0", AddressClass::Shared}, ClassCase{"100.127.255.255", AddressClass::Shared},
                      ClassCase{"100.63.255.255", AddressClass::Global}, ClassCase{"100.128.0.0", AddressClass::Global},
                      ClassCase{"127.0.0.1", AddressClass::Loopback}, ClassCase{"169.254.10.1", AddressClass::LinkLocal},
                      ClassCase{"203.0.113.5", AddressClass::Documentation},
                      ClassCase{"198.51.100.1", AddressClass::Documentation},
                      ClassCase{"192.0.2.200", AddressClass::Documentation},
                      ClassCase{"0.0.0.0", AddressClass::Unspecified}, ClassCase{"0.1.2.3", AddressClass::Reserved},
                      ClassCase{"239.255.255.250", AddressClass::Multicast},
                      ClassCase{"255.255.255.255", AddressClass::Reserved},
                      ClassCase{"8.8.8.8", AddressClass::Global}, ClassCase{"1.1.1.1", AddressClass::Global},
                      ClassCase{"::", AddressClass::Unspecified}, ClassCase{"::1", AddressClass::Loopback},
                      ClassCase{"fe80::1", AddressClass::LinkLocal}, ClassCase{"febf::1", AddressClass::LinkLocal},
                      ClassCase{"fec0::1", AddressClass::Reserved}, ClassCase{"fd12:3456::1", AddressClass::Private},
                      ClassCase{"fc00::1", AddressClass::Private}, ClassCase{"ff02::c", AddressClass::Multicast},
                      ClassCase{"2001:db8::5", AddressClass::Documentation},
                      ClassCase{"2001:db9::5", AddressClass::Global}, ClassCase{"2a00:1450::1", AddressClass::Global},
                      ClassCase{"3fff:ffff::1", AddressClass::Global}, ClassCase{"4000::1", AddressClass::Reserved},
                      ClassCase{"::ffff:192.168.1.1", AddressClass::Private},
                      ClassCase{"::ffff:100.64.0.1", AddressClass::Shared},
                      ClassCase{"", AddressClass::Invalid}, ClassCase{"192.168.1", AddressClass::Invalid},
                      ClassCase{"3232235777", AddressClass::Invalid}, ClassCase{"010.0.0.1", AddressClass::Invalid},
                      ClassCase{"256.1.1.1", AddressClass::Invalid}, ClassCase{"router.home", AddressClass::Invalid}));

TEST(AddressClassTest, OnlyGlobalAndDocumentationAddressesAreOfferedToTheInternet) {
  for (const AddressClass type :
       {AddressClass::Invalid, AddressClass::Unspecified, AddressClass::Loopback, AddressClass::LinkLocal,
        AddressClass::Private, AddressClass::Shared, AddressClass::Multicast, AddressClass::Reserved}) {
    EXPECT_FALSE(platform::ReachableFromOutside(type)) << platform::AddressClassName(type);
  }
  EXPECT_TRUE(platform::ReachableFromOutside(AddressClass::Global));
  EXPECT_TRUE(platform::ReachableFromOutside(AddressClass::Documentation));
}

// Fills in the public address only; snprintf cuts an overlong text to the field and still
// terminates it.
platform::PortMappingNews NewsWithPublicAddress(const char* address) {
  platform::PortMappingNews news;
  std::snprintf(news.publicAddress, sizeof news.publicAddress, "%s", address);
  return news;
}

TEST(NewsSlotTest, HandsOverTheLatestNewsOnce) {
  platform::NewsSlot slot;
  platform::PortMappingNews taken;
  EXPECT_EQ(slot.Take(&taken), 0);
  slot.Publish(NewsWithPublicAddress("198.51.100.1"));
  slot.Publish(NewsWithPublicAddress("198.51.100.2"));
  ASSERT_EQ(slot.Take(&taken), 1);
  EXPECT_STREQ(taken.publicAddress, "198.51.100.2");
  // The slot was emptied by the take above, so this one reports 0 and must leave the caller's copy
  // as it was, which the next line checks.
  EXPECT_EQ(slot.Take(&taken), 0);
  EXPECT_STREQ(taken.publicAddress, "198.51.100.2");
}

// A publisher on another thread while the game's thread takes: every take sees one whole piece of news,
// never a mixture of two, and the last one published is the last one taken.
TEST(NewsSlotTest, TakesWholeNewsWhileAnotherThreadPublishes) {
  platform::NewsSlot slot;
  constexpr int kPublished = 20000;
  std::thread publisher([&slot] {
    // Counting starts at 1 so that even the first piece taken is greater than the reader's initial
    // 0.
    for (int i = 1; i <= kPublished; ++i) {
      platform::PortMappingNews news;
      // The same number goes into two separate fields, so a copy made halfway through a publish
      // would show up as a pair such as 41 and 42.
      std::snprintf(news.lanIPv4, sizeof news.lanIPv4, "%d", i);
      std::snprintf(news.publicAddress, sizeof news.publicAddress, "%d", i);
      slot.Publish(news);
    }
  });
  int last = 0;
  platform::PortMappingNews taken;
  // The reader may miss numbers, for example taking 1, 7 and then 20000, but the loop ends only on
  // the final one, so that piece must stay in the slot until it is taken.
  while (last != kPublished) {
    // An empty slot is normal here, as the reader can be faster than the publisher; it simply
    // tries again.
    if (slot.Take(&taken) == 0) continue;
    ASSERT_STREQ(taken.lanIPv4, taken.publicAddress);
    const int number = std::stoi(taken.lanIPv4);
    // Strictly greater: an equal number would mean the same news was handed over twice, a smaller
    // one that old news came after newer.
    ASSERT_GT(number, last);
    last = number;
  }
  // Taking the last number does not mean the publisher has returned from its final Publish, so it
  // is joined while the slot it refers to still exists; destroying a thread that is still joinable
  // would also end the program.
  publisher.join();
}

}  // namespace
}  // namespace tavolen::testing
