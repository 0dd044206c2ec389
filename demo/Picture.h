// An RGB picture that the demo draws with rectangles and text and writes as
// a PNG file through libpng.
#ifndef QORCLD_DEMO_PICTURE_H
#define QORCLD_DEMO_PICTURE_H

#include <string>
#include <vector>

struct Colour {
    unsigned char red, green, blue;
};

class Picture
{
public:
    Picture(int width, int height, Colour background);

    // Pixels outside the picture are left out.
    void FillRectangle(int left, int top, int width, int height, Colour colour);
    // Text in the 5 x 7 font, each font pixel `scale` pixels wide and high,
    // one pixel column between glyphs; (left, top) is its upper-left corner.
    void DrawText(int left, int top, const std::string& text, int scale, Colour colour);
    static int TextWidth(const std::string& text, int scale);

    // False, with a message on standard error, when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int _Width;
    int _Height;
    std::vector<unsigned char> _Pixels; // rows top to bottom, 3 bytes a pixel
};

#endif
