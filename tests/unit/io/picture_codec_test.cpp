/*
 * Checks the picture codec by making pixels in memory, encoding them as PNG and decoding them
 * again, from bytes and from files. JPEG input comes from ImageMagick's convert, and the parts
 * that need it are skipped where it is not installed. Other tests feed broken data or patch the
 * sides in a good header, and expect an empty result each time.
 */
#include "platform/io/picture_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/folder/temp_folder.h"

namespace {

// Red follows x, green follows y, blue stays 200 and alpha alternates, so swapped axes or channels
// show up. Pixel (0,0) is 0, 0, 200, 128 and pixel (1,0) is 16, 0, 200, 255. The casts let wide
// pictures wrap at x = 16.
platform::Picture gradient(int width, int height) {
  platform::Picture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.rgba.push_back(static_cast<std::uint8_t>(x * 16));
      picture.rgba.push_back(static_cast<std::uint8_t>(y * 16));
      picture.rgba.push_back(static_cast<std::uint8_t>(200));
      picture.rgba.push_back(static_cast<std::uint8_t>((x + y) % 2 ? 255 : 128));
    }
  }
  return picture;
}

TEST(PictureCodec, PngRoundTripKeepsEveryPixelAndChannelOrder) {
  const platform::Picture original = gradient(7, 5);  // odd width: rows are not pitch-aligned
  const std::vector<std::uint8_t> png = platform::encode_png(original);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');

  const auto decoded = platform::decode_picture(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 7);
  EXPECT_EQ(decoded->height, 5);
  // Exact equality also covers the half transparent pixels, whose colours must not come back
  // scaled by their alpha.
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(PictureCodec, PngFileLoads) {
  test_support::TempFolder folder;
  const std::string path = folder.path() + "/capa.png";
  const std::vector<std::uint8_t> png = platform::encode_png(gradient(3, 2));
  // The temporary stream closes at the end of this statement, so the loader finds the whole file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  const auto loaded = platform::load_picture_file(path);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->rgba, gradient(3, 2).rgba);
  EXPECT_FALSE(platform::load_picture_file(folder.path() + "/missing.png").has_value());
}

TEST(PictureCodec, JpegDecodesToOpaqueRgba) {
  const std::string convert = "/usr/bin/convert";
  if (!std::filesystem::exists(convert)) GTEST_SKIP() << "ImageMagick is not installed";
  test_support::TempFolder folder;
  const std::string path = folder.path() + "/red.jpg";
  const std::string command = convert + " -size 16x8 xc:'#ff0000' " + path;
  ASSERT_EQ(std::system(command.c_str()), 0);

  const auto picture = platform::load_picture_file(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 8);
  // The size is asserted first because the lines below index into the pixels.
  ASSERT_EQ(picture->rgba.size(), 16u * 8u * 4u);
  // JPEG is lossy, so colours are compared with a margin. It carries no alpha, so that channel
  // must be exactly 255.
  EXPECT_GT(picture->rgba[0], 240);  // red
  EXPECT_LT(picture->rgba[1], 16);   // green
  EXPECT_LT(picture->rgba[2], 16);   // blue
  EXPECT_EQ(picture->rgba[3], 255);  // alpha
}

TEST(PictureCodec, BytesThatAreNoPictureGiveNothing) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0},  // PNG signature, then cut off
      {0xff, 0xd8, 0xff, 0xe0, 0, 0x10},                      // JPEG start, then cut off
  };
  for (const auto& bytes : cases) {
    EXPECT_FALSE(platform::decode_picture(bytes).has_value()) << "size " << bytes.size();
  }
}

// Writes from the last byte back, lowest bits first: 30000 is 0x7530, so length 2 gives 0x75,
// 0x30. The bytes must already exist, as nothing is grown.
void put_big_endian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int length) {
  for (int i = length - 1; i >= 0; --i, value >>= 8) bytes[at + static_cast<std::size_t>(i)] = value & 0xff;
}

// The CRC-32 of PNG chunks.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A real PNG whose header claims other sides, its chunk CRC made right again.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = platform::encode_png(gradient(4, 4));
  // The header chunk's type starts at byte 12, the width at 16 and the height at 20.
  put_big_endian(png, 16, width, 4);
  put_big_endian(png, 20, height, 4);
  // The CRC covers the 4 type bytes and 13 data bytes, 17 from offset 12, and so is stored at 12 +
  // 17 = 29. Without this the decoder could refuse the picture for its checksum and not for its
  // sides.
  put_big_endian(png, 29, static_cast<std::uint32_t>(crc32(png.data() + 12, 17)), 4);
  return png;
}

// Sides are read from the header and bounded before anything is decoded.
TEST(PictureCodec, PicturesBeyondTheBoundAreRefusedFromTheirHeader) {
  const int bound = platform::kMaxPictureSide;
  // The bound itself is still accepted; one pixel more on either side is not.
  EXPECT_TRUE(platform::decode_picture(platform::encode_png(gradient(bound, 2))).has_value());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"one pixel too wide", platform::encode_png(gradient(bound + 1, 2))},
      {"one pixel too tall", platform::encode_png(gradient(2, bound + 1))},
      {"200 bytes claiming 30000 x 30000", png_claiming(30000, 30000)},
      {"a side of zero", png_claiming(0, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::decode_picture(c.bytes).has_value()) << c.what;
  }

  const std::string convert = "/usr/bin/convert";
  if (!std::filesystem::exists(convert)) GTEST_SKIP() << "ImageMagick is not installed";
  test_support::TempFolder folder;
  const std::string path = folder.path() + "/capa.jpg";
  ASSERT_EQ(std::system((convert + " -size 16x8 xc:'#00ff00' " + path).c_str()), 0);
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The unpatched picture must decode, so that the refusal at the end can only come from the new
  // sides.
  ASSERT_TRUE(platform::decode_picture(jpeg).has_value());
  // Looks for the frame header, marker C0 (baseline) or C2 (progressive), from just after the two
  // start bytes. Length and precision fill the 3 bytes after the marker, so the height is at + 5
  // and the width at + 7. The loop's limit keeps the last byte written, at + 8, inside the data.
  for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
    if (jpeg[at] == 0xff && (jpeg[at + 1] == 0xc0 || jpeg[at + 1] == 0xc2)) {
      put_big_endian(jpeg, at + 5, 30000, 2);  // height
      put_big_endian(jpeg, at + 7, 30000, 2);  // width
      break;
    }
  }
  EXPECT_FALSE(platform::decode_picture(jpeg).has_value()) << "JPEG claiming 30000 x 30000";
}

TEST(PictureCodec, InconsistentPictureEncodesToNothing) {
  platform::Picture short_pixels = gradient(4, 4);
  // A 4 x 4 picture needs 64 bytes of pixels, so 10 contradict its sides.
  short_pixels.rgba.resize(10);
  EXPECT_TRUE(platform::encode_png(short_pixels).empty());
  EXPECT_TRUE(platform::encode_png(platform::Picture{}).empty());
}

}  // namespace
