#pragma once
// The printed lists of the master-data windows: a title, subtitle and filter line, one
// column per field, and the foot with the company line, "Rendszer idő:" and "Lap:". The rows
// are the browser's loaded rows, computed texts included.
#include "browse/ui/windowhooks.h"
#include <QList>
#include <QString>

namespace tovrin {

class BrowseController;

struct ListPrintColumn {
    QString caption;
    QString field;
    QString format = {};   // numbers: display format; empty = plain
};

struct ListPrintDef {
    QString title;
    QString subtitle;
    QString filter;
    // The foot's company line: the owner line (GetTulajdonosAdatsor) when true, else
    // companyText.
    bool company = false;
    QString companyText;
    QList<ListPrintColumn> columns;
    int slot = 0;
};

ListPrintJob BuildListPrint(const BrowseController &browse, const ListPrintDef &printDef);

} // namespace tovrin
