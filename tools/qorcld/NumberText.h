// Numbers as the tool reads and writes them: decimal and C99 hexadecimal text
// rounded to the nearest double or float, integers, and the shortest text that
// reads back to the same value. Independent of the locale.
#ifndef QORCLD_TOOL_NUMBER_TEXT_H
#define QORCLD_TOOL_NUMBER_TEXT_H

#include <cstdint>

namespace qorcld_tool {

enum class NumberStatus {
    Ok,         // the value is the text rounded to nearest, ties to even
    NotANumber, // no number starts here
    Overflow,   // the text rounds beyond the largest finite value: value is +-infinity
};

struct NumberRead {
    const char* end; // the first character after the number; `begin` when NotANumber
    NumberStatus status;
};

// Reads the longest number that starts at `begin` and ends before `last`: an
// optional sign, then decimal digits with an optional point and exponent
// ("1", "-.5", "2.5e-3"), a hexadecimal significand after "0x" or "0X" with an
// optional binary exponent ("0x1.8p-52"), "inf", "infinity" or "nan" in any
// case. A value below the smallest subnormal rounds to a signed zero, as the
// rounding to nearest gives it. Leading blanks are not skipped.
NumberRead ReadDouble(const char* begin, const char* last, double& value);
NumberRead ReadFloat(const char* begin, const char* last, float& value);

// An optional sign and decimal digits; Overflow beyond 64 signed bits.
NumberRead ReadInteger(const char* begin, const char* last, std::int64_t& value);

// The shortest decimal text that ReadDouble (ReadFloat) reads back to `value`,
// written at `out`; returns its end. `out` must have room for 32 characters.
char* WriteShortest(char* out, double value);
char* WriteShortest(char* out, float value);
char* WriteInteger(char* out, std::int64_t value);

} // namespace qorcld_tool

#endif
