/*
 * Fills the window hooks for printing, grid layouts, the column editor and the office suite with
 * the report pieces. The print hook opens the print control panel on the job's report, source and
 * slot. The three grid hooks load, save or edit a window's column layout in the grid layout file,
 * under the name gridWindowName gives the window.
 */
#include "browse/ui/reportwiring.h"
#include "reports/reportenvironment.h"
#include "reports/ui/editinofficesuite.h"
#include "reports/ui/gridlayout.h"
#include "reports/ui/tgridcolumneditform.h"
#include "reports/ui/treport_init_form.h"

namespace tovrin {

void UseReportPieces(WindowHooks &hooks, const ReportEnvironment &environment, GridLayoutFile &gridFile)
{
    // The environment is copied into the print hook, so the hook keeps working after the caller's
    // object is gone.
    const ReportEnvironment env = environment;
    hooks.printList = [env](QWidget *parent, ListPrintJob &job) {
        TReport_Init_Form panel(env, parent);
        panel.setReport(job.report.get(), job.source.get(), job.slot);
        panel.showPanel();
    };
    // The file is captured by address, not copied, so every grid hook works on the caller's one
    // object, and that object must outlive the hooks.
    GridLayoutFile *file = &gridFile;
    hooks.loadGridLayout = [file](QWidget *window, QTableView *grid) { LoadGridLayout(*file, gridWindowName(window), grid); };
    hooks.saveGridLayout = [file](QWidget *window, QTableView *grid) {
        SaveGridLayoutOrTell(*file, gridWindowName(window), grid, window);
    };
    hooks.editGridColumns = [file](QWidget *window, QTableView *grid) {
        TGridColumnEditForm editor(*file, gridWindowName(window), grid, window);
        editor.exec();
    };
    hooks.editInOfficeSuite = [](QWidget *window, const QString &path) { return EditInOfficeSuite(path, window); };
}

} // namespace tovrin
