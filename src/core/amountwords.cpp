#include "core/amountwords.h"
#include <QStringList>
#include <array>

namespace tovrin {

namespace {

const std::array<const char *, 10> kOnes = {"", "egy", "kettő", "három", "négy",
                                            "öt", "hat", "hét", "nyolc", "kilenc"};
const std::array<const char *, 10> kTens = {"", "tíz", "húsz", "harminc", "negyven",
                                            "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};
// "tíz" and "húsz" change their form when a ones digit follows: "tizen-", "huszon-".
const std::array<const char *, 10> kTensJoined = {"", "tizen", "huszon", "harminc", "negyven",
                                                  "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

// Scale words of the groups above the thousands (long scale), lowest first.
const std::array<const char *, 5> kHighScales = {"millió", "milliárd", "billió", "billiárd", "trillió"};

QString word(const char *w) { return QString::fromUtf8(w); }

// Hundreds, tens and ones of one three-digit group, without a scale word. Before a
// multiplier ("száz", "ezer", "millió" ...) two is "két": "kétszáz", "tizenkétezer".
QString groupWords(int group, bool beforeMultiplier)
{
    const int h = group / 100;
    const int t = group / 10 % 10;
    const int o = group % 10;
    QString s;
    if (h != 0)
        s += (h == 2 ? QStringLiteral("két") : word(kOnes[h])) + QStringLiteral("száz");
    s += word(o != 0 ? kTensJoined[t] : kTens[t]);
    s += (o == 2 && beforeMultiplier) ? QStringLiteral("két") : word(kOnes[o]);
    return s;
}

// The older spelling the letters keep ("kettő ezer", "kettőszáz"), with the accents right.
QString letterGroupWords(int group)
{
    const int h = group / 100;
    const int t = group / 10 % 10;
    const int o = group % 10;
    QString s;
    if (h != 0)
        s += word(kOnes[h]) + QStringLiteral("száz");
    s += word(o != 0 ? kTensJoined[t] : kTens[t]);
    s += word(kOnes[o]);
    return s;
}

// Three-digit groups, lowest first: ones, thousands, millions, then the higher scales.
std::array<int, 7> groupsOf(quint64 a)
{
    std::array<int, 7> groups{};
    for (int &g : groups) {
        g = int(a % 1000);
        a /= 1000;
    }
    return groups;
}

// Hungarian spelling of a non-negative amount without sign and currency; empty for 0.
// Up to 2000 a number is one word ("egyezerötszáz"); above it the groups of three digits
// are joined by hyphens, and a group of zeros adds nothing ("kétmillió-egy", "negyvenötezer").
QString invoiceWords(quint64 a)
{
    const std::array<int, 7> groups = groupsOf(a);
    const bool hyphens = a > 2000;
    QStringList parts;
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        const int g = groups[size_t(i)];
        if (g == 0)
            continue;
        QString part = groupWords(g, i > 0);
        if (i == 1)
            part += QStringLiteral("ezer");
        else if (i >= 2)
            part += word(kHighScales[size_t(i - 2)]);
        parts << part;
    }
    return parts.join(hyphens ? QStringLiteral("-") : QString());
}

QString letterWords(quint64 a)
{
    const std::array<int, 7> groups = groupsOf(a);
    QString s;
    for (int i = int(groups.size()) - 1; i >= 2; --i) {
        if (groups[size_t(i)] == 0)
            continue;
        s += letterGroupWords(groups[size_t(i)]) + word(kHighScales[size_t(i - 2)]) + QLatin1Char('-');
    }
    if (groups[1] != 0)
        s += letterGroupWords(groups[1]) + QStringLiteral(" ezer ");
    s += letterGroupWords(groups[0]);
    return s;
}

quint64 magnitude(qint64 n)
{
    // Negating the smallest qint64 would overflow; go through the unsigned type.
    return n < 0 ? quint64(0) - quint64(n) : quint64(n);
}

} // namespace

QString AmountToWords(qint64 amount)
{
    if (amount == 0)
        return QStringLiteral("nulla forint");
    QString s = invoiceWords(magnitude(amount));
    if (amount < 0)
        s.prepend(QStringLiteral("mínusz "));
    return s + QStringLiteral(" forint");
}

QString AmountToWordsAlt(qint64 amount, bool withForint)
{
    QString s = letterWords(magnitude(amount)).trimmed();
    if (s.isEmpty())
        return s;
    // " ezer " at the end loses its trailing blank through the trim above.
    if (amount < 0)
        s.prepend(QStringLiteral("mínusz "));
    if (withForint)
        s += QStringLiteral(" forint");
    return s;
}

} // namespace tovrin
