/*
 * Converts a control file's bytes to text and back, for Windows-1252, UTF-8 and UTF-16 in either
 * byte order. detect picks the encoding from a byte-order mark, or else from a strict UTF-8 scan,
 * and decode and encode then branch on that kind. Windows-1252 maps each byte to one character
 * through the cp1252High table and back through cp1252Byte, so any byte sequence survives a round
 * trip. A character an encoding cannot hold becomes '?'.
 */
#include "config/profileencoding.h"

#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same number, so that every byte decodes and encodes back to itself.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Reverses the table and returns -1 when Windows-1252 has no byte for the character. For example,
// U+20AC gives 0x80 and U+0100 gives -1; ASCII and U+00A0 to U+00FF keep their own value.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

enum class Utf8Check { Invalid, AsciiOnly, MultiByte };

// Strict check: no overlong forms, no surrogates, nothing above U+10FFFF.
Utf8Check checkUtf8(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    bool multiByte = false;
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII, nearly all of a control file, is passed over eight bytes at a time.
        for (quint64 word; n - i >= 8; i += 8) {
            // memcpy reads the word without an alignment requirement. A set top bit in any byte
            // stops the scan at the start of that word, and the byte checks below take over from
            // there.
            std::memcpy(&word, p + i, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
        }
        // Reached when the data ends on ASCII-only words, for example 16 plain bytes.
        if (i == n)
            break;
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        uchar min = 0x80, max = 0xBF; // allowed range of the first continuation byte
        // 0xC0 and 0xC1 could only begin overlong forms, so they fall to Invalid together with
        // stray continuation bytes and 0xF5 to 0xFF.
        if (b >= 0xC2 && b <= 0xDF) {
            follow = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            follow = 2;
            // After 0xE0 a byte below 0xA0 would be overlong, and after 0xED a byte above 0x9F
            // would encode a surrogate. The same narrowing for 0xF0 and 0xF4 keeps four-byte forms
            // in the range U+10000 to U+10FFFF.
            if (b == 0xE0)
                min = 0xA0;
            else if (b == 0xED)
                max = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            follow = 3;
            if (b == 0xF0)
                min = 0x90;
            else if (b == 0xF4)
                max = 0x8F;
        } else {
            return Utf8Check::Invalid;
        }
        // A sequence cut off by the end of the data, such as a lone 0xC3 as the last byte, is
        // invalid.
        if (n - i <= follow)
            return Utf8Check::Invalid;
        if (p[i + 1] < min || p[i + 1] > max)
            return Utf8Check::Invalid;
        // Only the first continuation byte has a narrowed range; the others just need the 10xxxxxx
        // pattern.
        for (int k = 2; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return Utf8Check::Invalid;
        }
        multiByte = true;
        i += follow + 1;
    }
    return multiByte ? Utf8Check::MultiByte : Utf8Check::AsciiOnly;
}

QByteArray encodeCp1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid pair is skipped as one character. c still holds the high surrogate, which has no
        // Windows-1252 byte, so the pair yields a single '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character, one '?'
        const int b = cp1252Byte(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QByteArray encodeUtf8(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // An unpaired surrogate cannot be written as UTF-8, so it becomes '?'.
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                ++i;
            } else {
                out.append('?');
                continue;
            }
        }
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            // For example, U+00E9 gives 0xC0|0x03 = 0xC3 followed by 0x80|0x29 = 0xA9.
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

TProfileEncoding TProfileEncoding::detect(QByteArrayView data)
{
    if (data.startsWith("\xFF\xFE"))
        return {Kind::Utf16LE, true};
    if (data.startsWith("\xFE\xFF"))
        return {Kind::Utf16BE, true};
    if (data.startsWith("\xEF\xBB\xBF"))
        return {Kind::Utf8, true};
    // Pure ASCII decodes the same either way, so only multi-byte UTF-8 is chosen here. Invalid
    // UTF-8 falls back to Windows-1252, which accepts every byte.
    if (checkUtf8(data) == Utf8Check::MultiByte)
        return {Kind::Utf8, false};
    return {Kind::Windows1252, false};
}

QByteArray TProfileEncoding::bom() const
{
    if (!FHasBom)
        return {};
    switch (FKind) {
    case Kind::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case Kind::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    case Kind::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case Kind::Windows1252:
        break;
    }
    return {};
}

QString TProfileEncoding::decode(QByteArrayView bytes) const
{
    switch (FKind) {
    case Kind::Windows1252: {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar *out = text.data();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            // For example, byte 0x80 gives U+20AC and byte 0xE9 gives U+00E9.
            out[i] = QChar((b >= 0x80 && b <= 0x9F) ? cp1252High[b - 0x80] : char16_t(b));
        }
        return text;
    }
    case Kind::Utf8: {
        // The file's own byte-order mark is cut off before; U+FEFF anywhere else is text, which
        // QString::fromUtf8 would drop at the start of a line or name.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case Kind::Utf16LE:
    case Kind::Utf16BE: {
        // An odd trailing byte is left out by the integer division.
        const qsizetype units = bytes.size() / 2;
        QString text(units, Qt::Uninitialized);
        if (FKind == Kind::Utf16LE)
            qFromLittleEndian<quint16>(bytes.data(), units, text.data());
        else
            qFromBigEndian<quint16>(bytes.data(), units, text.data());
        return text;
    }
    }
    return {};
}

QByteArray TProfileEncoding::encode(QStringView text) const
{
    switch (FKind) {
    case Kind::Windows1252:
        return encodeCp1252(text);
    case Kind::Utf8:
        return encodeUtf8(text);
    case Kind::Utf16LE:
    case Kind::Utf16BE: {
        // Each code unit becomes two bytes and surrogates pass through unchanged, so UTF-16 never
        // needs a '?'.
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        if (FKind == Kind::Utf16LE)
            qToLittleEndian<quint16>(text.data(), text.size(), out.data());
        else
            qToBigEndian<quint16>(text.data(), text.size(), out.data());
        return out;
    }
    }
    return {};
}

QByteArray TProfileEncoding::lineBreakBytes(TLineBreak lineBreak) const
{
    switch (lineBreak) {
    case TLineBreak::None:
        return {};
    case TLineBreak::CrLf:
        // Going through encode gives UTF-16 two bytes per character, for example 0D 00 0A 00 for
        // CrLf in little-endian.
        return encode(u"\r\n");
    case TLineBreak::Lf:
        return encode(u"\n");
    case TLineBreak::Cr:
        return encode(u"\r");
    }
    return {};
}
