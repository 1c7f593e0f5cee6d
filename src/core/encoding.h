#pragma once
// The code pages of the bank and cheque files (Windows-1250) and of DOS-era text (852).
#include "core/result.h"
#include <QByteArray>
#include <QString>

namespace tovrin {

enum class CodePage {
    Windows1250, // bank, cheque and collector files
    Ibm852       // DOS console text (code page 852)
};

// The converter name of the code page ("windows-1250", "IBM852").
const char *codePageName(CodePage cp);

// Whether this Qt build converts the code page (it needs Qt with ICU; on Windows the system's
// ANSI converter stands in for Windows-1250 when the ANSI code page is 1250).
bool codePageAvailable(CodePage cp);
// Fails with a message for the clerk when the code page cannot be converted: a file written
// without it would lose ő and ű, so writers refuse instead.
Status requireCodePage(CodePage cp);
// Makes the program behave as a build without the converter (tests).
void simulateMissingCodePage(CodePage cp, bool missing);

// Text in the code page; fails naming the first character the code page lacks (e.g. "€" in 852).
Result<QByteArray> EncodeText(const QString &text, CodePage cp);

// Text in the code page with each character it lacks written as "?", one byte per character,
// so fixed-position records keep their layout.
QByteArray EncodeTextLossy(const QString &text, CodePage cp);

// Bytes of the code page as text. Every byte decodes to one character.
QString DecodeText(const QByteArray &bytes, CodePage cp);

inline QByteArray toWindows1250(const QString &text) { return EncodeTextLossy(text, CodePage::Windows1250); }
inline QString fromWindows1250(const QByteArray &bytes) { return DecodeText(bytes, CodePage::Windows1250); }
inline QByteArray toCp852(const QString &text) { return EncodeTextLossy(text, CodePage::Ibm852); }
inline QString fromCp852(const QByteArray &bytes) { return DecodeText(bytes, CodePage::Ibm852); }

} // namespace tovrin
