#pragma once
// Small text helpers.
#include <QString>
#include <QStringList>

namespace tovrin {

// The last n characters (all of them when the text is shorter, none for n <= 0).
QString RightStr(const QString &text, qsizetype n);

// Every occurrence of `before` replaced by `after` in one pass (so `after` may contain
// `before`); a text that is exactly "-" gives an empty text; an empty `before` changes nothing.
QString ReplaceAll(const QString &text, const QString &before, const QString &after);

// Hungarian accented letters to plain ones: Á→A, É→E, Í→I, Ó Ö Ő→O, Ú Ü Ű→U, lower case alike.
// Every other character stays.
QString StripAccents(const QString &text);

inline QString IfThenStr(bool flag, const QString &a, const QString &b) { return flag ? a : b; }

// The lines joined with the separator between them.
QString JoinList(const QStringList &lines, const QString &separator);

} // namespace tovrin
