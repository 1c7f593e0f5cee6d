#pragma once
// Archive copies of printed documents: PDF/A-1b files (fonts embedded, no outside
// references), so they stay readable for the years the accounting law requires.
#include "core/result.h"
#include "reports/reportdocument.h"
#include <QString>

namespace tovrin {

// Writes the pages under a temporary name of its own beside path and renames it only once
// complete: a stopped or failed run never leaves a file that looks finished. An existing
// file of that name is replaced.
Status writeArchivePdf(const QString &path, const ReportDocument &doc);

} // namespace tovrin
