// The window's icons are the same pixels as the installed icon files of the same size: both come from
// the picture generator, and one must not be remade without the other.
#include "platform/icon_pixels.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavolen::platform {
namespace {

// The icon file of one size as 0xAARRGGBB words, or nothing when it cannot be read.
std::vector<std::uint32_t> ReadIconFile(int side) {
  const std::string path = std::string(TAVOLEN_ICONS_DIR) + "/tavolen-" + std::to_string(side) + ".png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) != 0;
  if (!read || image.width != static_cast<png_uint_32>(side) ||
      image.height != static_cast<png_uint_32>(side))
    return {};
  std::vector<std::uint32_t> argb;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    argb.push_back(std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i]} << 16 |
                   std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return argb;
}

TEST(IconPixelsTest, EveryWindowIconIsTheIconFileOfItsSize) {
  for (int i = 0; i < kIconCount; ++i) {
    const IconPixels& icon = kIcons[i];
    ASSERT_EQ(icon.side, kIconSides[i]);
    const std::vector<std::uint32_t> file = ReadIconFile(icon.side);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(icon.side * icon.side))
        << "icon file of side " << icon.side;
    const std::vector<std::uint32_t> compiled(icon.argb, icon.argb + file.size());
    EXPECT_EQ(compiled, file) << "side " << icon.side;
  }
}

}  // namespace
}  // namespace tavolen::platform
