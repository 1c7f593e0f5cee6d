#pragma once
// Demo data set: realistic Hungarian master data (settlements, streets, banks, comfort
// grades, property classes, service items, partners, properties, contracts and contract
// items) added to a freshly migrated database, for trying the program and for measuring it.
#include "core/result.h"
#include <QDate>
#include <QSqlDatabase>
#include <QtGlobal>

namespace tovrin {

struct DemoOptions {
    int contracts = 200;
    quint32 seed = 1;
    QDate today = QDate::currentDate();   // contract and item dates are placed around it
};

// Rows made per table.
struct DemoCounts {
    int hely = 0;
    int utcakod = 0;
    int komforttorzs = 0;
    int ingatlanbesorolastorzs = 0;
    int penzintezet = 0;
    int szolgtetel = 0;
    int partner = 0;
    int ingatlan = 0;
    int szerzodes = 0;
    int szerzodestetel = 0;
    int masodbizSzerzodes = 0;   // contracts billed in the second series ("BIZ")
};

// The name the demo gives the second document kind when it makes such contracts and the
// configuration names none.
inline const char *const kDemoSecondDocumentName = "ÉRTESÍTŐ";

class DemoDataGenerator {
public:
    // Adds the data in one transaction; the same seed and date give the same rows. Refuses a
    // database that already holds partners. Needs the rows every database is created with
    // (the company, the "-" bank, the payment methods and the VAT rates).
    Result<DemoCounts> generate(QSqlDatabase db, const DemoOptions &opt);
};

} // namespace tovrin
