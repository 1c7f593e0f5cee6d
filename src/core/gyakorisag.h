#pragma once
// Billing frequencies as szerzodes.gyakorisag stores them, with their captions. Contracts
// and billing share this one table.
#include <QList>
#include <QString>

namespace tovrin {

struct Gyakorisag {
    int kod;
    QString szoveg;
};

// The eight choices in the order the windows list them (index 0..7); the codes are not in
// that order (half-yearly is 6/7, yearly 4/5).
QList<Gyakorisag> Gyakorisagok();
// Code of a list index, -1 outside 0..7.
int GyakorisagKodja(int radioIndex);
// Caption of a code ("" for an unknown code).
QString GyakorisagSzoveg(int kod);
bool ErvenyesGyakorisag(int kod);

} // namespace tovrin
