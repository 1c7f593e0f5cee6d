#include "core/encoding.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace tovrin {

const char *codePageName(CodePage cp)
{
    switch (cp) {
    case CodePage::Windows1250: return "windows-1250";
    case CodePage::Ibm852: return "IBM852";
    }
    return "windows-1250";
}

bool codePageAvailable(CodePage cp)
{
    return QStringEncoder(codePageName(cp)).isValid() && QStringDecoder(codePageName(cp)).isValid();
}

namespace {

QString unavailableText(CodePage cp)
{
    return QStringLiteral("A(z) ") + QString::fromLatin1(codePageName(cp))
        + QStringLiteral(" kódlap nem érhető el ezen a gépen.");
}

// One code point (a surrogate pair counts as one) starting at i; its length in UTF-16 units.
qsizetype codePointLength(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

// Encodes code point by code point; a character the code page lacks is handed to onMissing,
// which returns false to stop.
template <typename OnMissing>
bool encodeEach(const QString &text, CodePage cp, QByteArray &out, OnMissing onMissing)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = codePointLength(text, i);
        const QStringView one = QStringView(text).sliced(i, len);
        QStringEncoder enc(codePageName(cp), QStringConverter::Flag::Stateless);
        const QByteArray bytes = enc.encode(one);
        if (enc.hasError() || bytes.isEmpty()) {
            if (!onMissing(one))
                return false;
        } else {
            out += bytes;
        }
        i += len;
    }
    return true;
}

} // namespace

Result<QByteArray> EncodeText(const QString &text, CodePage cp)
{
    QStringEncoder enc(codePageName(cp), QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return Result<QByteArray>::failure(unavailableText(cp));
    QByteArray out = enc.encode(text);
    if (!enc.hasError())
        return out;
    QString missing;
    out.clear();
    encodeEach(text, cp, out, [&missing](QStringView one) {
        missing = one.toString();
        return false;
    });
    return Result<QByteArray>::failure(QStringLiteral("A szöveg nem írható át a(z) ")
                                       + QString::fromLatin1(codePageName(cp))
                                       + QStringLiteral(" kódlapra, ez a karakter nem szerepel benne: ") + missing);
}

QByteArray EncodeTextLossy(const QString &text, CodePage cp)
{
    QStringEncoder enc(codePageName(cp), QStringConverter::Flag::Stateless);
    if (!enc.isValid()) {
        // Without the converter only ASCII is certain.
        QByteArray ascii;
        for (QChar c : text)
            ascii += c.unicode() < 0x80 ? char(c.unicode()) : '?';
        return ascii;
    }
    QByteArray out = enc.encode(text);
    if (!enc.hasError())
        return out;
    out.clear();
    encodeEach(text, cp, out, [&out](QStringView) {
        out += '?';
        return true;
    });
    return out;
}

QString DecodeText(const QByteArray &bytes, CodePage cp)
{
    QStringDecoder dec(codePageName(cp), QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

} // namespace tovrin
