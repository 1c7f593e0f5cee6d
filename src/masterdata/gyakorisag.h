#pragma once
// Billing frequency and timing of a contract (szerzodes.gyakorisag): the captions in the
// order the editor lists them and their stored values (not in caption order).
#include <QList>
#include <QString>

namespace tovrin {

struct Gyakorisag {
    QString caption;
    int value = 0;
};

const QList<Gyakorisag> &Gyakorisagok();
// The caption of a stored value; empty for an unknown one.
QString GyakorisagCaption(int value);

} // namespace tovrin
