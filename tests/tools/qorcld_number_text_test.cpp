// The qorcld tool's number reader against two independent ones, strtod and
// MPFR's correctly rounded conversion, on decimals that are hard to round:
// exact midpoints between neighbouring doubles (and floats) and the decimals
// just beside them, the edges of the subnormal and overflow ranges, long
// significands; and its shortest output read back to the same bits.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "NumberText.h"

using namespace qorcld_tool;

namespace {

template <typename Real>
std::uint64_t Bits(Real x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof x);
    return bits;
}

// The decimal text correctly rounded to a binary format of `precision` bits
// whose smallest subnormal is 2^emin and whose largest finite value is below
// 2^emax, as MPFR rounds it.
template <typename Real>
Real MpfrRounded(const std::string& text)
{
    const bool single = std::is_same_v<Real, float>;
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(single ? -148 : -1073);
    mpfr_set_emax(single ? 128 : 1024);
    mpfr_t value;
    mpfr_init2(value, single ? 24 : 53);
    const int inexact = mpfr_strtofr(value, text.c_str(), nullptr, 0, MPFR_RNDN);
    mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const Real result = single ? static_cast<Real>(mpfr_get_flt(value, MPFR_RNDN))
                               : static_cast<Real>(mpfr_get_d(value, MPFR_RNDN));
    mpfr_clear(value);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}

// The decimal text of `value` (> 0) with `places` digits after the point;
// value * 10^places must be an integer.
std::string Decimal(const mpq_class& value, unsigned long places)
{
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
    const mpq_class scaled = value * scale;
    std::string text = mpz_class(scaled.get_num() / scaled.get_den()).get_str();
    if (places == 0) return text;
    if (text.size() <= places) text.insert(0, places - text.size() + 1, '0');
    text.insert(text.size() - places, ".");
    return text;
}

// The exact decimal expansion of a dyadic rational n / 2^k (> 0): k places.
std::string ExactDecimal(const mpq_class& value)
{
    mpq_class q = value;
    q.canonicalize();
    return Decimal(q, mpz_scan1(q.get_den().get_mpz_t(), 0));
}

// The midpoint between neighbours x < y of the format, exactly, and the
// decimals a unit of the 30th further place below and above it.
template <typename Real>
std::vector<std::string> NearMidpoints(Real x)
{
    const Real y = std::nextafter(x, std::numeric_limits<Real>::infinity());
    mpq_class middle = (mpq_class(x) + mpq_class(y)) / 2;
    middle.canonicalize();
    const unsigned long places = mpz_scan1(middle.get_den().get_mpz_t(), 0) + 30;
    mpz_class unit;
    mpz_ui_pow_ui(unit.get_mpz_t(), 10, places);
    const mpq_class step(1, unit);
    return {ExactDecimal(middle), Decimal(middle - step, places), Decimal(middle + step, places)};
}

// The Windows runtime's strtod misrounds long subnormal decimals (it reads
// the midpoint 1.5 * 2^-1074, written out in full, as 2^-1022): there MPFR
// alone is the reference.
#if defined(_WIN32)
constexpr bool kStrtodRoundsCorrectly = false;
#else
constexpr bool kStrtodRoundsCorrectly = true;
#endif

template <typename Real>
void ExpectRoundsAsMpfrAndStrtod(const std::string& text)
{
    SCOPED_TRACE(text);
    Real value;
    NumberRead read;
    if constexpr (std::is_same_v<Real, float>)
        read = ReadFloat(text.data(), text.data() + text.size(), value);
    else
        read = ReadDouble(text.data(), text.data() + text.size(), value);
    ASSERT_NE(read.status, NumberStatus::NotANumber);
    EXPECT_EQ(read.end, text.data() + text.size());
    const Real mpfr = MpfrRounded<Real>(text);
    EXPECT_EQ(Bits(value), Bits(mpfr)) << std::hexfloat << value << " against " << mpfr;
    EXPECT_EQ(read.status == NumberStatus::Overflow, std::isinf(mpfr));
    if (!kStrtodRoundsCorrectly) return;
    char* end = nullptr;
    Real strtod;
    if constexpr (std::is_same_v<Real, float>)
        strtod = std::strtof(text.c_str(), &end);
    else
        strtod = std::strtod(text.c_str(), &end);
    EXPECT_EQ(Bits(value), Bits(strtod)) << std::hexfloat << value << " against " << strtod;
}

const char* const kHardDecimals[] = {
    // Subnormals, and the edges of their range.
    "4.9406564584124654e-324",
    "2.4703282292062328e-324",
    "2.4703282292062327e-324",
    "2.2250738585072011e-308",
    "2.2250738585072012e-308",
    "2.2250738585072014e-308",
    "1e-320",
    "-1e-320",
    "1e-400",
    "-0",
    "0e999999999",
    // The largest finite values, and what rounds past them.
    "1.7976931348623157e308",
    "1.7976931348623158e308",
    "1.7976931348623159e308",
    "1e309",
    "179769313486231580793728971405301e276",
    // Ties to even on integers beyond 2^53, and decimals that are hard to round.
    "9007199254740993",
    "9007199254740995",
    "9007199254740993.0000000000000000000000000001",
    "0.1",
    "0.3",
    "1e23",
    "8.98846567431158e307",
    "5e-20",
    "67e+14",
    "985e+15",
    "7693e-42",
    "55895e-16",
    "996622e-44",
    "7038531e-32",
    "60419369e-46",
    "702990899e-20",
    "6930161142e-48",
    "25933168707e+13",
    "596428896559e+20",
    "3.0517578125e-05",
    "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124999999999999999999",
    "1.00000000000000011102230246251565404236316680908203125000000000000000001",
    "123456789012345678901234567890",
    ".5",
    "-.25e1",
    "+7",
    "1.",
    "0.000000000000000000000001e24",
    // Hexadecimal: ties in long significands, subnormals, overflow.
    "0x1.0000000000001p0",
    "0x1.00000000000008p0",
    "0x1.000000000000080001p0",
    "0x1.00000000000018p0",
    "0x1p-1074",
    "0x1p-1075",
    "0x1.0000000001p-1075",
    "0X1.8P+3",
    "0x.8p1",
    "-0x1.fffffffffffffp1023",
    "0x1.fffffffffffff8p1023",
    "0x1p1024",
    "0x123456789abcdefp-30",
};

TEST(NumberText, HardDecimalsRoundAsMpfrAndStrtod)
{
    for (const char* text : kHardDecimals) ExpectRoundsAsMpfrAndStrtod<double>(text);
}

TEST(NumberText, DecimalsAtAndNextToMidpointsOfDoubles)
{
    std::vector<double> xs = {1.0,
                              0.1,
                              3.0,
                              0x1p-1074,
                              0x1p-1022,
                              0x1.fffffffffffffp-1023,
                              0x1.ffffffffffffep1023,
                              0x1p52,
                              0x1p53,
                              1e-300,
                              1e300};
    std::mt19937_64 random(22);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x) && x < DBL_MAX) xs.push_back(x);
    }
    for (const double x : xs)
        for (const std::string& text : NearMidpoints(x)) {
            ExpectRoundsAsMpfrAndStrtod<double>(text);
            ExpectRoundsAsMpfrAndStrtod<double>("-" + text);
        }
}

// A float property of an ASCII PLY holds the decimal rounded once to binary32,
// as the binary encoding stores it, never rounded to double first.
TEST(NumberText, FloatsRoundOnceToBinary32)
{
    std::vector<float> xs = {1.0f, 0.1f, 0x1p-149f, 0x1p-126f, 0x1.fffffcp127f, 0x1p24f, 3e-39f};
    std::mt19937 random(32);
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t bits = random() & 0x7fffffffu;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x) && x < FLT_MAX) xs.push_back(x);
    }
    for (const float x : xs)
        for (const std::string& text : NearMidpoints(x)) ExpectRoundsAsMpfrAndStrtod<float>(text);
    for (const char* text : {"3.4028235e38", "3.4028236e38", "1e300", "1e-50", "1.4e-45", "0.1"})
        ExpectRoundsAsMpfrAndStrtod<float>(text);

    // Rounded to double first, this decimal would be the midpoint 1 + 2^-24,
    // whose tie goes to 1; it lies above the midpoint, so it rounds up.
    const std::string aboveTie =
        ExactDecimal(mpq_class(1) + mpq_class(1, 1 << 24)) + std::string(40, '0') + "1";
    float value;
    ReadFloat(aboveTie.data(), aboveTie.data() + aboveTie.size(), value);
    EXPECT_EQ(value, 1.0f + 0x1p-23f);
    EXPECT_EQ(static_cast<float>(std::strtod(aboveTie.c_str(), nullptr)), 1.0f);
}

TEST(NumberText, WhereANumberEnds)
{
    const struct {
        const char* text;
        std::size_t length; // read; 0 when no number starts there
        NumberStatus status;
    } rows[] = {
        {"1e", 1, NumberStatus::Ok},           {"1e+", 1, NumberStatus::Ok},
        {"1.5x", 3, NumberStatus::Ok},         {"0x", 1, NumberStatus::Ok},
        {"0xg", 1, NumberStatus::Ok},          {"inf", 3, NumberStatus::Ok},
        {"-Infinity", 9, NumberStatus::Ok},    {"nan", 3, NumberStatus::Ok},
        {"1,2", 1, NumberStatus::Ok},          {"1e999", 5, NumberStatus::Overflow},
        {"-1e999", 6, NumberStatus::Overflow}, {"", 0, NumberStatus::NotANumber},
        {".", 0, NumberStatus::NotANumber},    {"--1", 0, NumberStatus::NotANumber},
        {"+-1", 0, NumberStatus::NotANumber},  {"-", 0, NumberStatus::NotANumber},
        {"e5", 0, NumberStatus::NotANumber},   {" 1", 0, NumberStatus::NotANumber},
        {"#1", 0, NumberStatus::NotANumber},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = row.text;
        double value;
        const NumberRead read = ReadDouble(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(read.status, row.status);
        EXPECT_EQ(static_cast<std::size_t>(read.end - text.data()), row.length);
        if (row.status == NumberStatus::NotANumber) continue;
        // strtod stops at the same place.
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        EXPECT_EQ(static_cast<std::size_t>(end - text.c_str()), row.length);
    }
    double value;
    const std::string negativeZero = "-0";
    ReadDouble(negativeZero.data(), negativeZero.data() + 2, value);
    EXPECT_TRUE(std::signbit(value));
    const std::string underflow = "-1e-999";
    EXPECT_EQ(ReadDouble(underflow.data(), underflow.data() + underflow.size(), value).status,
              NumberStatus::Ok);
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

TEST(NumberText, Integers)
{
    const struct {
        const char* text;
        NumberStatus status;
        std::int64_t value;
        std::size_t length;
    } rows[] = {
        {"0", NumberStatus::Ok, 0, 1},
        {"-0", NumberStatus::Ok, 0, 2},
        {"+7", NumberStatus::Ok, 7, 2},
        {"9223372036854775807", NumberStatus::Ok, INT64_MAX, 19},
        {"-9223372036854775808", NumberStatus::Ok, INT64_MIN, 20},
        {"9223372036854775808", NumberStatus::Overflow, 0, 19},
        {"-9223372036854775809", NumberStatus::Overflow, 0, 20},
        {"99999999999999999999999", NumberStatus::Overflow, 0, 23},
        {"1.5", NumberStatus::Ok, 1, 1},
        {"abc", NumberStatus::NotANumber, 0, 0},
        {"-", NumberStatus::NotANumber, 0, 0},
        {"--1", NumberStatus::NotANumber, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = row.text;
        std::int64_t value = 0;
        const NumberRead read = ReadInteger(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(read.status, row.status);
        if (row.status == NumberStatus::Ok) {
            EXPECT_EQ(value, row.value);
        }
        if (row.status != NumberStatus::NotANumber) {
            EXPECT_EQ(static_cast<std::size_t>(read.end - text.data()), row.length);
        }
    }
}

// Every finite double and float, subnormals included, reads back from its
// shortest text to the same bits.
TEST(NumberText, ShortestTextReadsBack)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = i < 1000 ? random() >> 12 : random(); // the first ones subnormal
        double x;
        std::memcpy(&x, &bits, sizeof x);
        float f;
        const std::uint32_t bits32 = static_cast<std::uint32_t>(bits >> (i % 2 ? 32 : 9));
        std::memcpy(&f, &bits32, sizeof f);
        char text[32];
        if (std::isfinite(x)) {
            const char* end = WriteShortest(text, x);
            double back;
            ASSERT_EQ(ReadDouble(text, end, back).end, end) << text;
            ASSERT_EQ(Bits(back), Bits(x)) << text;
        }
        if (std::isfinite(f)) {
            const char* end = WriteShortest(text, f);
            float back;
            ASSERT_EQ(ReadFloat(text, end, back).end, end) << text;
            ASSERT_EQ(Bits(back), Bits(f)) << text;
        }
    }
}

} // namespace
