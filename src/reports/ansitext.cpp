#include "reports/ansitext.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace tovrin {

namespace {
constexpr char kCodePage[] = "windows-1250";
// ICU writes the substitute character for what the code page cannot hold.
constexpr char kSubstitute = 0x1A;
}

QByteArray toAnsi(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        bytes.replace(kSubstitute, '?');
    return bytes;
}

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

} // namespace tovrin
