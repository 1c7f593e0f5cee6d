#pragma once
// Amounts in Hungarian words, as printed on invoices, cheques and letters.
#include <QString>
#include <QtGlobal>

namespace tovrin {

// Hungarian words + " forint" by the rules of Hungarian spelling: up to 2000 one word
// ("egyezerötszáz forint"), above it the groups of three digits joined by hyphens
// ("kétezer-tizenöt forint", "egymillió-egyezer forint", "negyvenötezer forint"), "két"
// before a multiplier. 0 gives "nulla forint", negative amounts start with "mínusz ".
QString AmountToWords(qint64 amount);

// The letter variant: "millió-" and " ezer " as separate words, no dash after "ezer";
// " forint" only when withForint is set and there is any text. 0 gives an empty text.
QString AmountToWordsAlt(qint64 amount, bool withForint);

} // namespace tovrin
