#include "db/demo/demoidentifiers.h"

namespace tovrin::demo {

int taxCheckDigit(const QString &sevenDigits)
{
    static constexpr int kWeights[] = {9, 7, 3, 1, 9, 7, 3};
    int s = 0;
    for (int i = 0; i < 7; ++i)
        s += sevenDigits.at(i).digitValue() * kWeights[i];
    return (10 - s % 10) % 10;
}

QString makeTaxNumber(DemoRandom &rnd, int firstDigit, int vatCode, int county)
{
    const QString seven = QString::number(firstDigit) + rnd.digits(6);
    return QStringLiteral("%1%2-%3-%4")
        .arg(seven)
        .arg(taxCheckDigit(seven))
        .arg(vatCode)
        .arg(county, 2, 10, QLatin1Char('0'));
}

int giroCheckDigit(const QString &digits)
{
    static constexpr int kWeights[] = {9, 7, 3, 1};
    int s = 0;
    for (int i = 0; i < digits.size(); ++i)
        s += digits.at(i).digitValue() * kWeights[i % 4];
    // The check digit stands where the weight is 1 (blocks of 8 and 16 digits).
    return (10 - s % 10) % 10;
}

QString makeGiroAccount(DemoRandom &rnd, const QString &bankCode, bool long24)
{
    // Every block of eight digits is complete in itself, so the number passes both the
    // per-block check and the check over the second and third blocks together.
    const auto block = [&rnd](const QString &lead) {
        const QString head = lead + rnd.digits(7 - int(lead.size()));
        return head + QString::number(giroCheckDigit(head));
    };
    QString account = block(bankCode) + QLatin1Char('-') + block(QString());
    if (long24)   // long numbers usually end in a zero block
        account += QLatin1Char('-') + (rnd.percent(60) ? QStringLiteral("00000000") : block(QString()));
    return account;
}

} // namespace tovrin::demo
