#include "core/encoding.h"
#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tovrin {

namespace {

std::atomic<bool> g_missing1250{false};
std::atomic<bool> g_missing852{false};

bool simulatedMissing(CodePage cp)
{
    return (cp == CodePage::Windows1250 ? g_missing1250 : g_missing852).load();
}

} // namespace

const char *codePageName(CodePage cp)
{
    switch (cp) {
    case CodePage::Windows1250: return "windows-1250";
    case CodePage::Ibm852: return "IBM852";
    }
    return "windows-1250";
}

namespace {

enum class Converter { Named, System, None };

// Which converter serves the code page here: Qt's (ICU) by name; on Windows without ICU the
// system's ANSI converter when that is Windows-1250; none otherwise. The converters below
// are handed out as temporaries only: a moved ICU converter no longer reports the
// characters it could not convert.
Converter converterFor(CodePage cp)
{
    if (simulatedMissing(cp))
        return Converter::None;
    // Asked once: the build's converters do not come and go.
    static const bool named1250 = QStringEncoder(codePageName(CodePage::Windows1250)).isValid();
    static const bool named852 = QStringEncoder(codePageName(CodePage::Ibm852)).isValid();
    if (cp == CodePage::Windows1250 ? named1250 : named852)
        return Converter::Named;
#ifdef Q_OS_WIN
    if (cp == CodePage::Windows1250 && GetACP() == 1250)
        return Converter::System;
#endif
    return Converter::None;
}

QStringEncoder makeEncoder(CodePage cp)
{
    switch (converterFor(cp)) {
    case Converter::Named: return QStringEncoder(codePageName(cp), QStringConverter::Flag::Stateless);
    case Converter::System: return QStringEncoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    case Converter::None: break;
    }
    return QStringEncoder();
}

QStringDecoder makeDecoder(CodePage cp)
{
    switch (converterFor(cp)) {
    case Converter::Named: return QStringDecoder(codePageName(cp), QStringConverter::Flag::Stateless);
    case Converter::System: return QStringDecoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    case Converter::None: break;
    }
    return QStringDecoder();
}

} // namespace

bool codePageAvailable(CodePage cp)
{
    return makeEncoder(cp).isValid() && makeDecoder(cp).isValid();
}

void simulateMissingCodePage(CodePage cp, bool missing)
{
    (cp == CodePage::Windows1250 ? g_missing1250 : g_missing852).store(missing);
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
        QStringEncoder enc = makeEncoder(cp);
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

Status requireCodePage(CodePage cp)
{
    if (codePageAvailable(cp))
        return Status::success();
    return Status::failure(unavailableText(cp)
                           + QStringLiteral(" A fájl nem készül el, mert az ékezetes betűk (ő, ű) elvesznének."));
}

Result<QByteArray> EncodeText(const QString &text, CodePage cp)
{
    QStringEncoder enc = makeEncoder(cp);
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
    QStringEncoder enc = makeEncoder(cp);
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
    QStringDecoder dec = makeDecoder(cp);
    return dec.decode(bytes);
}

} // namespace tovrin
