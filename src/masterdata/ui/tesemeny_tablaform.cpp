/*
 * Builds the events window over an EsemenyBrowse: a date, a serial number, an event text that can
 * be typed or picked from earlier events, and a description. showFor sets the contract before the
 * modal run. The combo's list is refreshed along with the filter controls. The document action is
 * enabled row by row and runs the save, edit and store-back round trip.
 */
#include "masterdata/ui/tesemeny_tablaform.h"
#include "core/ui/messages.h"
#include "core/workdir.h"
#include "db/tdmdata.h"
#include "masterdata/esemenybrowse.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tovrin {

Tesemeny_tablaForm::Tesemeny_tablaForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new EsemenyBrowse(data), hooks, parent)
{
    QGridLayout *g = editorGrid();
    addTextField(g, 0, 0, QStringLiteral("Dátum:"), QStringLiteral("mdat"), 0, FieldKind::Date);
    addTextField(g, 0, 1, QStringLiteral("Sorszám:"), QStringLiteral("msorsz"), 0, FieldKind::Integer)->setMaximumWidth(70);
    // The combo goes on the grid's own widget when it has one, otherwise on the lower panel.
    DBComboBox_mesem = new QComboBox(g->parentWidget() ? g->parentWidget() : Panel_Also);
    DBComboBox_mesem->setObjectName(QStringLiteral("DBComboBox_mesem"));
    DBComboBox_mesem->setEditable(true);
    // NoInsert keeps typed texts out of the list, so only texts already stored in esemeny are
    // offered.
    DBComboBox_mesem->setInsertPolicy(QComboBox::NoInsert);
    placeField(g, 1, 0, QStringLiteral("Esemény:"), DBComboBox_mesem, 2);
    binder().bind(DBComboBox_mesem->lineEdit(), QStringLiteral("mesem"), FieldKind::Text, 200);
    // A choice from the list is stored like a typed text.
    connect(DBComboBox_mesem, &QComboBox::textActivated, this, [this](const QString &text) {
        // Reloading after the value is set shows the field as the controller holds it; a refused
        // value leaves the box alone.
        if (controller()->setValue(QStringLiteral("mesem"), text))
            binder().load(QStringLiteral("mesem"));
    });
    addMemoField(g, 2, 0, QStringLiteral("Leírás:"), QStringLiteral("mjegy"), 2)->setMaximumHeight(70);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Dokumentum = addWindowAction(QStringLiteral("Dokumentum <F9>"), QStyle::SP_FileDialogDetailedView, QKeySequence(Qt::Key_F9));
    connect(Dokumentum, &QAction::triggered, this, &Tesemeny_tablaForm::editDocument);
}

EsemenyBrowse *Tesemeny_tablaForm::events() const { return static_cast<EsemenyBrowse *>(controller()); }

int Tesemeny_tablaForm::showFor(int szerzodesKod)
{
    events()->szerzodesKod = szerzodesKod;
    return execBrowser();
}

void Tesemeny_tablaForm::syncFilterControls()
{
    // The events written so far, offered for the next one.
    const QString current = DBComboBox_mesem->currentText();
    DBComboBox_mesem->clear();
    DBComboBox_mesem->addItems(controller()->data().GetSQLResultList(QStringLiteral(
        "select distinct mesem from esemeny where mesem <> '' order by mesem")).valueOr({}));
    DBComboBox_mesem->setCurrentIndex(-1);
    DBComboBox_mesem->setEditText(current);
}

void Tesemeny_tablaForm::currentRowChanged()
{
    Dokumentum->setEnabled(events()->hasDocument());
}

void Tesemeny_tablaForm::editDocument()
{
    EsemenyBrowse *e = events();
    // Unsaved edits are posted first so the stored row matches the screen; a failed post stops
    // here.
    if (!e->hasDocument() || (e->editing() && !doPost()))
        return;
    auto bytes = e->document();
    if (!bytes) {
        reportStatus(bytes.status());
        return;
    }
    auto path = SaveWorkFile(QStringLiteral("esemeny.odt"), bytes.value());
    if (!path) {
        reportStatus(path.status());
        return;
    }
    if (!hooks().editInOfficeSuite) {
        notYetAvailable(Dokumentum->text());
        return;
    }
    // Only a result of 2 reads the file back and stores it; any other result keeps the stored
    // document.
    if (hooks().editInOfficeSuite(this, path.value()) != 2)
        return;
    QFile f(path.value());
    if (!f.open(QIODevice::ReadOnly)) {
        tell(DialogCaption(), f.errorString());
        return;
    }
    reportStatus(e->storeDocument(f.readAll()));
}

} // namespace tovrin
