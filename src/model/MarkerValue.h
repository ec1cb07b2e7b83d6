// Values of input markers as people type them: one rule for the command line, the value editor on
// the drawing and wherever else a value is read from text.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// `text` as the value of a marker of `bits` pins (bit i on pin i).
// A 1-bit marker takes "0", "1", "True" or "False". A wider one takes a decimal number (a
// negative one in two's complement), "0x" and hexadecimal digits or "0b" and binary digits,
// whatever fits in its bits: from -2^(bits-1) to 2^bits - 1. Anything else gives no value and,
// when `error` is given, a sentence saying why.
std::optional<uint32_t> ParseMarkerValue(const QString& text, int bits, QString* error = nullptr);
