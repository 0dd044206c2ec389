// Drawing and PNG output of the demo's picture.
#include "Picture.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "BitmapFont.h"

// Keeps an RGB image in one byte vector and writes it as a PNG. The constructor sizes the vector
// and paints the background, and DrawText turns each set font pixel into a square; both go through
// FillRectangle, which alone writes and clips pixels. WritePng passes the stored rows to libpng as
// they are.
Picture::Picture(int width, int height, Colour background)
    : _Width(width), _Height(height), _Pixels(3 * static_cast<std::size_t>(width) * height)
{
    FillRectangle(0, 0, width, height, background);
}

void Picture::FillRectangle(int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            if (x < 0 || y < 0 || x >= _Width || y >= _Height) continue;
            // The cast makes the product size_t arithmetic instead of int. In a picture 100 pixels
            // wide, x = 10, y = 2 starts at byte 630.
            unsigned char* pixel = &_Pixels[3 * (static_cast<std::size_t>(y) * _Width + x)];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
}

void Picture::DrawText(int left, int top, const std::string& text, int scale, Colour colour)
{
    for (const char c : text) {
        const int glyphTop = top + (Descends(c) ? 2 * scale : 0);
        if (const char* const* rows = Glyph(c))
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (rows[row][column] == '#')
                        FillRectangle(left + column * scale, glyphTop + row * scale, scale, scale,
                                      colour);
        // Runs for characters without a glyph too, so they leave a blank cell and the text keeps
        // its pitch.
        left += 6 * scale;
    }
}

int Picture::TextWidth(const std::string& text, int scale)
{
    // Drops the gap after the last glyph: two characters at scale 2 take 24 - 2 = 22 pixels. Empty
    // text gives -scale.
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

bool Picture::WritePng(const std::string& path) const
{
    // Closes the file on every return; it is created before setjmp, so a long jump does not skip
    // its destructor.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Catches the failure of either creation call, as info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fprintf(stderr, "%s: libpng could not start\n", path.c_str());
        return false;
    }
    // libpng reports its errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "%s: libpng could not write the picture\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    // Eight bits for each of three channels without interlacing matches the layout of _Pixels, so
    // each row is written once, straight from the vector.
    png_set_IHDR(png, info, static_cast<png_uint_32>(_Width), static_cast<png_uint_32>(_Height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < _Height; ++y)
        png_write_row(png, &_Pixels[3 * static_cast<std::size_t>(y) * _Width]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
