#pragma once
// The demo data's random source: a seeded Mersenne twister with its own small helpers, so
// that one seed gives the same data with every standard library (the std distributions
// are free to differ between implementations).
#include <QDate>
#include <QString>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>

namespace tovrin::demo {

class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : m_gen(seed) {}

    // Integer in [lo, hi], both ends included.
    int range(int lo, int hi)
    {
        if (hi <= lo)
            return lo;
        const std::uint64_t span = std::uint64_t(hi - lo) + 1;
        return lo + int(next64() % span);
    }
    // True with the given chance in percent.
    bool percent(int p) { return range(0, 99) < p; }
    // Real in [lo, hi) rounded to the given number of decimals.
    double real(double lo, double hi, int decimals)
    {
        const double unit = std::pow(10.0, decimals);
        const int steps = int((hi - lo) * unit);
        return lo + range(0, steps > 0 ? steps - 1 : 0) / unit;
    }
    QDate date(const QDate &from, const QDate &to)
    {
        return from.addDays(range(0, int(from.daysTo(to))));
    }
    // Decimal digits as text, leading zeros kept.
    QString digits(int count)
    {
        QString s;
        s.reserve(count);
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + range(0, 9));
        return s;
    }
    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[range(0, int(N) - 1)]; }

    // Index chosen by integer weights.
    template <typename T, std::size_t N>
    int weighted(const T (&weights)[N])
    {
        int total = 0;
        for (const T &w : weights)
            total += int(w);
        int r = range(0, total - 1);
        for (std::size_t i = 0; i < N; ++i) {
            r -= int(weights[i]);
            if (r < 0)
                return int(i);
        }
        return int(N) - 1;
    }

private:
    std::uint64_t next64() { return (std::uint64_t(m_gen()) << 32) | m_gen(); }
    std::mt19937 m_gen;
};

} // namespace tovrin::demo
