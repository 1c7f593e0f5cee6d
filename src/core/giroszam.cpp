/*
 * Checks Hungarian giro account numbers. GiroDigits strips the dashes and blanks and checks the
 * digit count; CheckGiroszam then runs the weighted check over each block of eight.
 */
#include "core/giroszam.h"

namespace tovrin {

QString GiroDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u'-' && c != u' ')
            return {};
    }
    // Example: "11773016-12345676" gives 16 digits, while "1177-A" gives empty text because of the
    // letter.
    return digits.size() == 16 || digits.size() == 24 ? digits : QString();
}

bool CheckGiroszam(const QString &text)
{
    const QString digits = GiroDigits(text);
    if (digits.isEmpty())
        return false;
    static constexpr int kWeights[] = {9, 7, 3, 1};
    // GiroDigits returns only 16 or 24 digits, so every block has all eight digits. Example:
    // 11773016 gives 9+7+21+7+27+0+3+6 = 80, which passes.
    for (qsizetype block = 0; block < digits.size(); block += 8) {
        int sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += digits.at(block + i).digitValue() * kWeights[i % 4];
        if (sum % 10 != 0)
            return false;
    }
    return true;
}

} // namespace tovrin
