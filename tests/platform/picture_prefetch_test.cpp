// Start-up's picture decoding shared between a second thread and the caller: whoever decodes a picture,
// each path gets its own pixels, exactly once, whatever order the game asks in.
#include "platform/core/picture_prefetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/png_writer.h"

namespace tavolen::platform::core {
namespace {

// A working folder with ./pictures holding `count` one-colour PNGs of different sizes, named p0..pN.
class PicturePrefetchTest : public ::testing::Test {
 protected:
  static constexpr int kCount = 12;

  void SetUp() override {
    folder_ =
        std::filesystem::path(::testing::TempDir()) / ("prefetch-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_ / "pictures");
    for (int i = 0; i < kCount; ++i) WritePicture(i);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    StopPicturePrefetch();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Picture i is (i + 1) * 40 pixels wide, 30 high, all of colour i.
  void WritePicture(int i) {
    const int width = (i + 1) * 40;
    const std::vector<std::uint8_t> samples(static_cast<std::size_t>(width * 30 * 3),
                                            static_cast<std::uint8_t>(i));
    const std::string path = (folder_ / PathOf(i)).string();
    ASSERT_TRUE(testing::WritePng(path, {width, 30, testing::PngColour::Rgb, samples, {}, {}}));
  }

  static std::string PathOf(int i) { return "./pictures/p" + std::to_string(i) + ".png"; }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

TEST_F(PicturePrefetchTest, EveryPathGetsItsOwnPicturesOnceInAnyOrder) {
  const std::vector<int> orders[] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                     {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                     {5, 0, 11, 3, 8, 1, 10, 2, 7, 4, 9, 6}};
  for (const std::vector<int>& order : orders) {
    StartPicturePrefetch();
    for (int i : order) {
      DecodeResult result = DecodeResult::Missing;
      DecodedPicture picture;
      ASSERT_TRUE(TakePrefetchedPicture(PathOf(i).c_str(), &result, &picture)) << PathOf(i);
      ASSERT_EQ(result, DecodeResult::Decoded);
      EXPECT_EQ(picture.image.width, (i + 1) * 40) << PathOf(i);
      const Pixel colour = static_cast<Pixel>(i) * 0x010101u;
      EXPECT_EQ(picture.image.pixels[picture.image.width * 30 - 1] & 0xFFFFFFu, colour) << PathOf(i);
      EXPECT_FALSE(TakePrefetchedPicture(PathOf(i).c_str(), &result, &picture))
          << "taken twice: " << PathOf(i);
    }
    StopPicturePrefetch();
  }
}

TEST_F(PicturePrefetchTest, PathsOutsideTheFolderAreLeftToTheCaller) {
  StartPicturePrefetch();
  DecodeResult result = DecodeResult::Missing;
  DecodedPicture picture;
  EXPECT_FALSE(TakePrefetchedPicture("./pictures/none.png", &result, &picture));
  EXPECT_FALSE(TakePrefetchedPicture("pictures/p0.png", &result, &picture)) << "only the exact path is known";
  EXPECT_EQ(picture.image.pixels, nullptr);
}

TEST_F(PicturePrefetchTest, StoppingWithPicturesNeverTakenFreesThem) {
  StartPicturePrefetch();
  DecodeResult result = DecodeResult::Missing;
  DecodedPicture picture;
  ASSERT_TRUE(TakePrefetchedPicture(PathOf(3).c_str(), &result, &picture));
  StopPicturePrefetch();  // LeakSanitizer reports the other eleven if they were kept
  EXPECT_FALSE(TakePrefetchedPicture(PathOf(4).c_str(), &result, &picture));
}

}  // namespace
}  // namespace tavolen::platform::core
