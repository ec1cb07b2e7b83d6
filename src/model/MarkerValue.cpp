/*
 * Turns typed text into a marker's bits. One-bit values must match fixed words; wider ones pass a
 * pattern, a digit limit and a range check before being masked to the width.
 */
#include "model/MarkerValue.h"

#include <QRegularExpression>

std::optional<uint32_t> ParseMarkerValue(const QString& text, int bits, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<uint32_t> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bits <= 1) {
        if (text == QLatin1String("1") || text == QLatin1String("True")) return 1u;
        if (text == QLatin1String("0") || text == QLatin1String("False")) return 0u;
        return fail(
            QStringLiteral("\"%1\" is no value of a 1-bit input: 0, 1, True or False").arg(text));
    }
    bits = std::min(bits, 32);
    static const QRegularExpression form(
        QStringLiteral("^(?:(-?[0-9]+)|0[xX]([0-9a-fA-F]+)|0[bB]([01]+))$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return fail(
            QStringLiteral("\"%1\" is not a number: decimal, 0x hex or 0b binary").arg(text));
    // Needs 64 bits: for a 32-bit marker this is 2^32, one more than uint32_t holds.
    const int64_t top = int64_t(1) << bits; // 2^bits
    int64_t v = 0;
    bool ok = true;
    if (!m.captured(1).isEmpty()) {
        const QString d = m.captured(1);
        ok = d.size() <= 12; // longer cannot fit, and might overflow
        if (ok) v = d.toLongLong(&ok, 10);
    } else if (!m.captured(2).isEmpty()) {
        // Nine hex digits stay below 2^36, so the conversion cannot overflow and the range check
        // below decides.
        ok = m.captured(2).size() <= 9;
        if (ok) v = m.captured(2).toLongLong(&ok, 16);
    } else {
        ok = m.captured(3).size() <= 33;
        if (ok) v = m.captured(3).toLongLong(&ok, 2);
    }
    // With 8 bits top is 256, so -128 to 255 pass.
    if (!ok || v >= top || v < -(top / 2))
        return fail(QStringLiteral("%1 does not fit in %2 bits: from %3 to %4")
                        .arg(text)
                        .arg(bits)
                        .arg(-(top / 2))
                        .arg(top - 1));
    // The mask leaves the two's complement form: -1 in 8 bits becomes 255.
    return uint32_t(uint64_t(v) & uint64_t(top - 1));
}
