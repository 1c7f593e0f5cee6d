#include "core/amountwords.h"
#include <QStringList>
#include <array>

namespace tovrin {

namespace {

// The spelling is the one printed on the documents so far ("tiz", "husz" without accents).
const std::array<const char *, 10> kOnes = {"", "egy", "kettő", "három", "négy",
                                            "öt", "hat", "hét", "nyolc", "kilenc"};
const std::array<const char *, 10> kTens = {"", "tiz", "husz", "harminc", "negyven",
                                            "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};
const std::array<const char *, 10> kTensJoiner = {"", "en", "on", "", "", "", "", "", "", ""};

// Scale words of the groups above the millions (long scale), lowest first.
const std::array<const char *, 4> kHighScales = {"milliárd", "billió", "billiárd", "trillió"};

QString word(const char *w) { return QString::fromUtf8(w); }

// Hundreds, tens and ones of one three-digit group, without a scale word.
QString groupWords(int group)
{
    const int h = group / 100;
    const int t = group / 10 % 10;
    const int o = group % 10;
    QString s;
    if (h != 0)
        s += word(kOnes[h]) + QStringLiteral("száz");
    s += word(kTens[t]);
    if (o != 0)
        s += word(kTensJoiner[t]);
    s += word(kOnes[o]);
    return s;
}

enum class Style { Invoice, Letter };

// Words of a non-negative amount without sign and currency; empty for 0.
QString magnitudeWords(quint64 a, Style style)
{
    // Three-digit groups, lowest first: ones, thousands, millions, then the higher scales.
    std::array<int, 7> groups{};
    for (int &g : groups) {
        g = int(a % 1000);
        a /= 1000;
    }

    QString s;
    for (int i = int(groups.size()) - 1; i >= 3; --i) {
        if (groups[size_t(i)] == 0)
            continue;
        s += groupWords(groups[size_t(i)]) + word(kHighScales[size_t(i - 3)]);
        if (style == Style::Letter)
            s += QLatin1Char('-');
    }

    if (groups[2] != 0) {
        s += groupWords(groups[2]);
        s += style == Style::Letter ? QStringLiteral("millió-") : QStringLiteral("millió");
    }

    const int th = groups[1];
    if (th != 0) {
        s += groupWords(th);
        if (style == Style::Letter) {
            s += QStringLiteral(" ezer ");
        } else {
            s += QStringLiteral("ezer");
            // The dash follows whenever the tens or ones of thousands are set, even at the end.
            if (th % 100 != 0)
                s += QLatin1Char('-');
        }
    }

    s += groupWords(groups[0]);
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
    QString s = magnitudeWords(magnitude(amount), Style::Invoice);
    if (amount < 0)
        s.prepend(QStringLiteral("mínusz "));
    return s + QStringLiteral(" forint");
}

QString AmountToWordsAlt(qint64 amount, bool withForint)
{
    QString s = magnitudeWords(magnitude(amount), Style::Letter).trimmed();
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
