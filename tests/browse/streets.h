#pragma once
// The browser of the browse tests: a plain list of streets by name, 50 rows a page.
#include "browse/browsedef.h"

namespace tovrin::test {

inline BrowseDef streets()
{
    BrowseDef d;
    d.formName = QStringLiteral("TestStreets");
    d.caption = QStringLiteral("Utcák");
    d.table = QStringLiteral("utcakod");
    d.keyExpr = QStringLiteral("utcakod.kod");
    d.selectLines = {QStringLiteral("select *"), QStringLiteral("  from utcakod")};
    d.columns = {{QStringLiteral("t_nev"), QStringLiteral("Utcanév"), QStringLiteral("utcakod.t_nev")},
                 {QStringLiteral("kod"), QStringLiteral("Kód"), QStringLiteral("utcakod.kod"), 70, ColumnKind::Kod}};
    return d;
}

} // namespace tovrin::test
