#pragma once
// Connects the master-data windows to the report pieces: the print control panel, the grid
// layout file with its column editor, and the office suite. The program calls it once,
// with the report environment and the grid layout file it keeps for its lifetime.
#include "browse/ui/windowhooks.h"

namespace tovrin {

class GridLayoutFile;
struct ReportEnvironment;

void UseReportPieces(WindowHooks &hooks, const ReportEnvironment &environment, GridLayoutFile &gridFile);

} // namespace tovrin
