/*
 * String helpers that wrap QString calls with fixed edge cases: a non-positive count, a lone "-"
 * text and an empty search string. Accent stripping changes single characters in place, so the
 * length never changes.
 */
#include "core/text.h"

namespace tovrin {

QString RightStr(const QString &text, qsizetype n)
{
    // QString::right gives the whole text for a negative n, so n <= 0 is handled here first; for
    // example RightStr("abc", -1) is empty, not "abc".
    if (n <= 0)
        return QString();
    return text.right(n);
}

QString ReplaceAll(const QString &text, const QString &before, const QString &after)
{
    if (text == QLatin1String("-"))
        return QString();
    if (before.isEmpty())
        return text;
    QString out = text;
    return out.replace(before, after, Qt::CaseSensitive);
}

QString StripAccents(const QString &text)
{
    QString out = text;
    // Each character is swapped in place through the reference and maps to exactly one character,
    // so positions and length match the input.
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00C1: c = QLatin1Char('A'); break; // Á
        case 0x00C9: c = QLatin1Char('E'); break; // É
        case 0x00CD: c = QLatin1Char('I'); break; // Í
        case 0x00D3: case 0x00D6: case 0x0150: c = QLatin1Char('O'); break; // Ó Ö Ő
        case 0x00DA: case 0x00DC: case 0x0170: c = QLatin1Char('U'); break; // Ú Ü Ű
        case 0x00E1: c = QLatin1Char('a'); break; // á
        case 0x00E9: c = QLatin1Char('e'); break; // é
        case 0x00ED: c = QLatin1Char('i'); break; // í
        case 0x00F3: case 0x00F6: case 0x0151: c = QLatin1Char('o'); break; // ó ö ő
        case 0x00FA: case 0x00FC: case 0x0171: c = QLatin1Char('u'); break; // ú ü ű
        default: break;
        }
    }
    return out;
}

QString JoinList(const QStringList &lines, const QString &separator)
{
    return lines.join(separator);
}

} // namespace tovrin
