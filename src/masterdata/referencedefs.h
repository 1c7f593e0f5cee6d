#pragma once
// The seven reference tables' browsers: streets, postal codes, comfort grades, banks,
// payment methods, property classes and VAT rates. Each is the plain pattern over its table.
#include "browse/browsedef.h"

namespace tovrin {

BrowseDef UtcaDef();                 // "Utca törzs", utcakod
BrowseDef HelyDef();                 // "Irányítószám törzs", hely
BrowseDef KomfortDef();              // "Komfort törzs", komforttorzs
BrowseDef PenzintezetDef();          // "Pénzintézet törzs", penzintezet
BrowseDef FizetesmodDef();           // "Fizetésmód törzs", fizetesmodtorzs
BrowseDef IngatlanBesorolasDef();    // "Ingatlan besorolás törzs", ingatlanbesorolastorzs
BrowseDef AfaKulcsDef();             // "ÁFA törzs", afa_kulcs (no filters, no paging)

// Change-log operations of the reference windows: insert and edit lines, delete lines.
inline const QString kLogReferenceEdit = QStringLiteral("ISZÁM");
inline const QString kLogReferenceDelete = QStringLiteral("PARTNER");

} // namespace tovrin
