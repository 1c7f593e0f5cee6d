/*
 * Maps the ANSI names used by the report writers onto the Windows-1250 conversions of
 * core/encoding.
 */
#include "reports/ansitext.h"
#include "core/encoding.h"

namespace tovrin {

Status requireAnsi()
{
    return requireCodePage(CodePage::Windows1250);
}

QByteArray toAnsi(const QString &text)
{
    return toWindows1250(text);
}

QString fromAnsi(const QByteArray &bytes)
{
    return fromWindows1250(bytes);
}

} // namespace tovrin
