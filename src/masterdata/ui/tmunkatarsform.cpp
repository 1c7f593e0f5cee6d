/*
 * Builds the user browser's editor over a MunkatarsBrowse controller and binds each box to a field
 * of the current row through binder(). The administrator box and one box per user right sit in the
 * editor's fourth grid column. currentRowChanged asks the controller whether the login name may be
 * typed and whether the signed-in user is an administrator, then enables the boxes to match.
 * stateChangedExtras reruns it after every change of edit state. The print action turns the
 * controller's rows into a six-column list.
 */
#include "masterdata/ui/tmunkatarsform.h"
#include "masterdata/munkatarsbrowse.h"
#include "browse/ui/listprint.h"
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tovrin {

// The base is handed a new MunkatarsBrowse, and users() relies on that to cast controller() back
// to it.
TMunkatarsForm::TMunkatarsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new MunkatarsBrowse(data), hooks, parent)
{
    QGridLayout *g = editorGrid();
    addTextField(g, 0, 0, QStringLiteral("Név:"), QStringLiteral("munkat_nev"), 40);
    addTextField(g, 0, 1, QStringLiteral("Törzsszám:"), QStringLiteral("munkat_kod"), 0, FieldKind::Integer)->setMaximumWidth(80);
    DBEdit_userid = addTextField(g, 1, 0, QStringLiteral("Felhasználói név:"), QStringLiteral("munkat_userid"), 15);
    // Unlike its neighbours, this box is bound to the key MunkatarsBrowse::kNewPassword rather
    // than to a column name.
    Edit_jelszo = addTextField(g, 1, 1, QStringLiteral("Új jelszó:"), MunkatarsBrowse::kNewPassword, 64);
    Edit_jelszo->setEchoMode(QLineEdit::Password);
    Edit_jelszo->setPlaceholderText(QStringLiteral("csak új jelszó megadásakor"));
    addTextField(g, 2, 0, QStringLiteral("Irányítószám:"), QStringLiteral("munkat_iszam"), 15)->setMaximumWidth(80);
    addTextField(g, 2, 1, QStringLiteral("Település:"), QStringLiteral("munkat_telepules"), 60);
    addTextField(g, 3, 0, QStringLiteral("Cím:"), QStringLiteral("munkat_cim"), 60);
    addTextField(g, 3, 1, QStringLiteral("Telefon:"), QStringLiteral("munkat_telefon"), 30);
    addTextField(g, 4, 0, QStringLiteral("Adóazonosító:"), QStringLiteral("munkat_adoazonosito"), 20);
    addTextField(g, 4, 1, QStringLiteral("TAJ szám:"), QStringLiteral("munkat_taj"), 20);
    addTextField(g, 5, 0, QStringLiteral("Szig. szám:"), QStringLiteral("munkat_szigszama"), 20);
    addTextField(g, 5, 1, QStringLiteral("Születési dátum:"), QStringLiteral("munkat_szulnap"), 0, FieldKind::Date);
    addMemoField(g, 6, 0, QStringLiteral("Megjegyzés:"), QStringLiteral("munkat_megjegyzes"))->setMaximumHeight(46);
    // Built by hand rather than through addTextField so it can go in column 3 of row 6, beside the
    // note.
    DBCheckBox_superuser = new QCheckBox(QStringLiteral("Adminsztrátor"), Panel_Also);
    DBCheckBox_superuser->setObjectName(QStringLiteral("DBCheckBox_munkat_superuser"));
    binder().bind(DBCheckBox_superuser, QStringLiteral("munkat_superuser"), 1, 0);
    g->addWidget(DBCheckBox_superuser, 6, 3, Qt::AlignTop);
    // Rights of an ordinary user over this list; only an administrator sets them.
    const struct { const char *caption; const QString &field; } rights[] = {
        {"Munkatársat felvehet", MunkatarsBrowse::kRightInsert},
        {"Munkatársat módosíthat", MunkatarsBrowse::kRightEdit},
        {"Munkatársat törölhet", MunkatarsBrowse::kRightDelete},
    };
    // The right boxes fill column 3 from row 7 down, one row each, under the administrator box.
    // The three rights take rows 7, 8 and 9. m_rightBoxes keeps them so currentRowChanged can
    // enable them together.
    int at = 7;
    for (const auto &r : rights) {
        auto *box = new QCheckBox(QString::fromUtf8(r.caption), Panel_Also);
        box->setObjectName(QStringLiteral("DBCheckBox_") + r.field);
        binder().bind(box, r.field, 1, 0);
        g->addWidget(box, at++, 3, Qt::AlignTop);
        m_rightBoxes << box;
    }
    // Only columns 1 and 3 stretch, so widening the window widens those and leaves the others at
    // their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Nyomtat, &QAction::triggered, this, &TMunkatarsForm::print);
}

// The cast is right only because the constructor gives the base a MunkatarsBrowse.
MunkatarsBrowse *TMunkatarsForm::users() const { return static_cast<MunkatarsBrowse *>(controller()); }

void TMunkatarsForm::currentRowChanged()
{
    // This is recomputed on every row, because whether the login name may be typed depends on the
    // row shown.
    DBEdit_userid->setEnabled(users()->loginNameEditable());
    DBCheckBox_superuser->setEnabled(users()->isAdministrator());
    for (QCheckBox *box : m_rightBoxes)
        box->setEnabled(users()->isAdministrator());
}

// A change of state that keeps the row, such as an insert starting, reapplies the same enabling
// rules.
void TMunkatarsForm::stateChangedExtras()
{
    currentRowChanged();
}

void TMunkatarsForm::print()
{
    ListPrintDef printDef;
    printDef.title = QStringLiteral("Munkatárs");
    printDef.subtitle = QStringLiteral("/ a lista munkatársnév alfabetikus sorrendjében készült /");
    printDef.company = true;
    // Each pair is a column heading and the field it prints, in print order from left to right.
    printDef.columns = {{QStringLiteral("Név"), QStringLiteral("munkat_nev")},
                    {QStringLiteral("Felhasználói név"), QStringLiteral("munkat_userid")},
                    {QStringLiteral("Irányítószám"), QStringLiteral("munkat_iszam")},
                    {QStringLiteral("Település"), QStringLiteral("munkat_telepules")},
                    {QStringLiteral("Cím"), QStringLiteral("munkat_cim")},
                    {QStringLiteral("Telefon"), QStringLiteral("munkat_telefon")}};
    printDef.slot = 7;
    // The job is built from the controller's rows with this definition and then handed to the
    // window's print routine.
    ListPrintJob job = BuildListPrint(*controller(), printDef);
    printJob(job);
}

} // namespace tovrin
