/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 strings one character at a time, with the
 * mapping itself left to codepage.h.
 */
#include "Cp1252.h"

#include "codepage.h"

namespace quillor {

QChar FromCp1252(char byte) { return QChar(Cp1252ToUnicode(byte)); }

QString FromCp1252(std::string_view bytes)
{
    QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (char b : bytes) *out++ = FromCp1252(b);
    return s;
}

std::string ToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        // Kept as int, so that a negative "no such byte" differs from bytes of 0x80 and above.
        const int b = UnicodeToCp1252(ch.unicode());
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace quillor
