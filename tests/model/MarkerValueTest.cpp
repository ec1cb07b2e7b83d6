// Input values as typed: every form, the edges of each width, and what is refused with a reason.
#include "model/MarkerValue.h"

#include <gtest/gtest.h>

namespace {
// Feeds typed texts to the parser for several marker widths and compares either the resulting bit
// pattern or the refusal.
struct TCase {
    const char* Text;
    int Bits;
    // 64 bits wide, so that 0xFFFFFFFF stays a valid expected value, distinct from the -1 that
    // marks a refusal.
    int64_t Want; // -1: refused
};

// Decimal input may be signed or unsigned: 8 bits take -128 to 255, and a negative number becomes
// its two's complement, so -1 gives 0xFF. Hex and binary are limited by value and not by digit
// count: 0x0000001 fits in 8 bits.
TEST(MarkerValue, ReadsEveryFormWithinTheMarkersWidth) {
    const TCase cases[] = {
        {"0", 1, 0},
        {"1", 1, 1},
        {"True", 1, 1},
        {"False", 1, 0},
        {"2", 1, -1},
        {"true", 1, -1},
        {"0x1", 1, -1},
        {"", 1, -1},
        {"200", 8, 200},
        {" 255", 8, -1},
        {"256", 8, -1},
        {"-1", 8, 0xFF},
        {"-128", 8, 0x80},
        {"-129", 8, -1},
        {"0xff", 8, 0xFF},
        {"0X1F", 8, 0x1F},
        {"0x100", 8, -1},
        {"0x0000001", 8, 1},
        {"0b1010", 8, 10},
        {"0B11111111", 8, 255},
        {"0b100000000", 8, -1},
        {"0b2", 8, -1},
        {"0x", 8, -1},
        {"12a", 8, -1},
        {"+5", 8, -1},
        {"- 5", 8, -1},
        {"65535", 16, 65535},
        {"-32768", 16, 0x8000},
        {"65536", 16, -1},
        {"4294967295", 32, 0xFFFFFFFF},
        {"-2147483648", 32, 0x80000000},
        {"4294967296", 32, -1},
        {"-2147483649", 32, -1},
        {"0xFFFFFFFF", 32, 0xFFFFFFFF},
        {"0x1FFFFFFFF", 32, -1},
        {"99999999999999999999", 32, -1},
        {"0b11111111111111111111111111111111", 32, 0xFFFFFFFF},
    };
    for (const TCase& c : cases) {
        QString error;
        const std::optional<uint32_t> v =
            ParseMarkerValue(QString::fromLatin1(c.Text), c.Bits, &error);
        if (c.Want < 0) {
            // The message reads *v only when the check fails, that is, when there is a value.
            EXPECT_FALSE(v) << c.Text << " for " << c.Bits << " bits gave " << *v;
            EXPECT_FALSE(error.isEmpty()) << c.Text;
        } else {
            // Must stop the test on failure, as the next line reads the value.
            ASSERT_TRUE(v) << c.Text << " for " << c.Bits << " bits: " << error.toStdString();
            EXPECT_EQ(*v, uint32_t(c.Want)) << c.Text;
        }
    }
    QString error;
    ParseMarkerValue(QStringLiteral("300"), 8, &error);
    EXPECT_EQ(error, QStringLiteral("300 does not fit in 8 bits: from -128 to 255"));
}
} // namespace
