#pragma once
// A small reader of rich text files (the version history): paragraphs, line breaks, tabs,
// bold, italic, underline, font sizes and the character escapes. Tables, pictures and
// other destinations are skipped. Enough for text written by a word processor.
#include <QByteArray>
#include <QString>

namespace tovrin {

// The document as HTML for a rich text view. Text that is not RTF is shown as plain text.
QString RtfToHtml(const QByteArray &rtf);

} // namespace tovrin
