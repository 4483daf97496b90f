/*
 * Turns a frame of packed pixels into PNG bytes in memory, and writes bytes to a file. write_png
 * chains the two, so the file isn't opened until encoding has succeeded, and a frame that can't be
 * encoded leaves an existing file untouched.
 */
#include "platform/host/png.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace host {

std::vector<unsigned char> encode_png(const Frame& f, std::string& error) {
    // A pixel count that doesn't match the dimensions is refused too, since libpng reads width *
    // height pixels whatever the vector holds.
    if (f.width <= 0 || f.height <= 0 || f.pixels.size() != std::size_t(f.width) * std::size_t(f.height)) {
        error = "the frame is empty";
        return {};
    }
    std::vector<unsigned char> rgb(f.pixels.size() * 3);
    for (std::size_t i = 0; i < f.pixels.size(); ++i) {
        const std::uint32_t p = f.pixels[i];
        // 0xFF123456 becomes the bytes 0x12, 0x34, 0x56: each cast keeps the low eight bits, and
        // the top byte is dropped.
        rgb[i * 3] = static_cast<unsigned char>(p >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(p);
    }
    // The simplified API reports errors in the image struct rather than by longjmp.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(f.width);
    image.height = png_uint_32(f.height);
    image.format = PNG_FORMAT_RGB;
    // One pass into a buffer of the largest size the image can compress to.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<unsigned char> out(size);
    const auto stride = png_int_32(f.width * 3);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return {};
    }
    // libpng has set size to the number of bytes it wrote.
    out.resize(size);
    return out;
}

bool write_file(const std::filesystem::path& path, const void* bytes, std::size_t size, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(static_cast<const char*>(bytes), std::streamsize(size));
    // Closing flushes the buffer, so an error that shows up only then, such as a full disk, still
    // reaches the test below.
    if (out) out.close();
    if (!out) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool write_png(const Frame& f, const std::filesystem::path& path, std::string& error) {
    const auto bytes = encode_png(f, error);
    if (bytes.empty()) return false;
    return write_file(path, bytes.data(), bytes.size(), error);
}

}  // namespace host
