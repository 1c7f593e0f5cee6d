// Themes, the choice dialog, the incremental search keys and the picker geometry.
#include "qtprint.h"
#include "app/pickergeometry.h"
#include "app/qttranslations.h"
#include "core/ui/choosebutton.h"
#include "core/ui/incrementalsearch.h"
#include "core/ui/taggedcontrols.h"
#include "core/ui/theme.h"
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tovrin::test {
namespace {

// Five colour settings, each checked on a fresh window. Settings 3, 4 and 2 give their own
// palettes, while 9 and 0 both give KEK with the same slot 0 value. That slot 0 value also becomes
// the window's background through ColorFromBgr.
TEST(Theme, ColorSettingPicksThePalette)
{
    struct Case { int colorMain; const char *name; int slot0; };
    const Case cases[] = {{3, "NARANCS", 6993407}, {9, "KEK", 16504238}, {0, "KEK", 16504238}, {4, "ZOLD", 12058551}, {2, "LILA", 15113143}};
    for (const Case &c : cases) {
        QWidget window;
        auto *panel = new QFrame(&window);
        auto *head = new QLabel(QStringLiteral("Partner törzs"), &window);
        head->setObjectName(QStringLiteral("PanelFej"));
        head->hide();
        auto *buttons = new QFrame(&window);
        buttons->setObjectName(QStringLiteral("PanelGomb"));
        auto *kept = new QFrame(&window);
        // A tag of -1 marks this frame to be left alone by ApplyTheme.
        SetTag(kept, -1);
        auto *grid = new QTableView(&window);
        auto *required = new QLineEdit(&window);
        SetRequired(required, true);
        ApplyTheme(&window, c.colorMain);

        const ThemePalette &pal = SelectPalette(c.colorMain);
        EXPECT_EQ(pal.name, QString::fromLatin1(c.name));
        EXPECT_EQ(pal.colors[0], c.slot0);
        EXPECT_EQ(window.palette().color(QPalette::Window), ColorFromBgr(c.slot0)) << c.colorMain;
        // A plain frame takes palette colour 3, the PanelGomb frame colour 0 and the grid's base
        // colour 2.
        EXPECT_EQ(panel->palette().color(QPalette::Window), pal.color(3));
        EXPECT_EQ(buttons->palette().color(QPalette::Window), pal.color(0));
        EXPECT_EQ(grid->palette().color(QPalette::Base), pal.color(2));
        EXPECT_FALSE(kept->testAttribute(Qt::WA_SetPalette));   // left to inherit, never recoloured
        EXPECT_FALSE(kept->autoFillBackground());
        // A required field gets the same fixed base colour and font in every palette.
        EXPECT_EQ(required->palette().color(QPalette::Base), QColor(0xC4, 0xFF, 0xFF));
        EXPECT_EQ(required->font().family(), QStringLiteral("Liberation Sans"));
        // The header panel becomes the window's title.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Partner törzs"));
        // The PanelFej label, hidden before, is shown and set to 16 points.
        EXPECT_FALSE(head->isHidden());
        EXPECT_EQ(head->font().pointSize(), 16);
    }
    // Orange is orange: slot 0 is a light orange (red high, blue low).
    const QColor orange = SelectPalette(3).color(0);
    EXPECT_GT(orange.red(), 200);
    EXPECT_LT(orange.blue(), 150);
    // Palettes are also found by name regardless of case, and an unknown name gives none.
    EXPECT_EQ(SelectPalette(QStringLiteral("narancs"))->number, 3);
    EXPECT_FALSE(SelectPalette(QStringLiteral("piros")).has_value());
}

// A PanelFej label inside a child dialog must not rename the main window; only theming the dialog
// itself takes the title from it.
TEST(Theme, HeaderPanelTitlesOnlyItsOwnWindow)
{
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Tovrin 2006 V1.0"));
    auto *child = new QDialog(&mainWindow);
    auto *head = new QLabel(QStringLiteral("Partner törzs"), child);
    head->setObjectName(QStringLiteral("PanelFej"));
    ApplyTheme(&mainWindow, 1);
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Tovrin 2006 V1.0"));
    ApplyTheme(child, 1);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Partner törzs"));
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Tovrin 2006 V1.0"));
}

TEST(TaggedControls, OnlyTagsAboveNineThousandNineHundredNinetyNine)
{
    QWidget w;
    auto *a = new QPushButton(&w);
    auto *b = new QPushButton(&w);
    // The threshold: 10000 is switched off and on with the others, while 9999 is never touched.
    SetTag(a, 10000);
    SetTag(b, 9999);
    EnableTaggedControls(&w, false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EnableTaggedControls(&w, true);
    EXPECT_TRUE(a->isEnabled());
}

TEST(ChooseDialog, EqualButtonsAndEscape)
{
    TDialogForm dialog;
    const QStringList options = {QStringLiteral("Igen"), QStringLiteral("Nem"), QStringLiteral("Mégsem, inkább később"), QStringLiteral("OK")};
    // Four options with option 2 as default. Every button gets one width, at least the bold
    // 13-pixel Liberation Sans width of the longest caption, and the default button gets focus and
    // red text.
    dialog.setup(QStringLiteral("Melyiket?"), options, 2);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(dialog.buttons().size(), 4);
    const int w = dialog.buttons()[0]->width();
    for (QPushButton *b : dialog.buttons())
        EXPECT_EQ(b->width(), w);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    EXPECT_GE(w, QFontMetrics(f).horizontalAdvance(options[2]));
    EXPECT_EQ(dialog.memo()->toPlainText(), QStringLiteral("Melyiket?"));
    EXPECT_TRUE(dialog.buttons()[2]->hasFocus() || dialog.focusWidget() == dialog.buttons()[2]);
    EXPECT_EQ(dialog.buttons()[2]->palette().color(QPalette::ButtonText), QColor(Qt::red));

    // Clicking a button records its index as the choice.
    dialog.buttons()[1]->click();
    ASSERT_TRUE(dialog.choice().has_value());
    EXPECT_EQ(*dialog.choice(), 1);

    // Esc: no choice.
    dialog.setup(QStringLiteral("Melyiket?"), options, 0);
    // The Escape is queued for the dialog's own event loop, since exec() blocks until the dialog
    // ends.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
    });
    dialog.exec();
    EXPECT_FALSE(dialog.choice().has_value());

    // Two equal captions: the last one.
    dialog.setup(QStringLiteral("?"), {QStringLiteral("A"), QStringLiteral("A")}, 0);
    // Clicking the first of the two "A" buttons gives index 1.
    dialog.buttons()[0]->click();
    EXPECT_EQ(dialog.choice().value_or(-1), 1);
}

TEST(IncrementalSearch, KeysThatOpenTheBox)
{
    // Letters, including the Hungarian accented ones, digits, "_" and "[" open the search box.
    // "-", space, "+", "{", the euro sign and a two-character text do not.
    for (const char16_t *k : {u"a", u"Z", u"7", u"á", u"Ő", u"ű", u"ü", u"_", u"["})
        EXPECT_TRUE(IsIncrementalSearchKey(QString::fromUtf16(k))) << QString::fromUtf16(k).toStdString();
    for (const char16_t *k : {u"-", u" ", u"+", u"{", u"", u"ab", u"€"})
        EXPECT_FALSE(IsIncrementalSearchKey(QString::fromUtf16(k))) << QString::fromUtf16(k).toStdString();
}

TEST(IncrementalSearch, LocatesCaseInsensitivelyAndReportsExactMatch)
{
    QStandardItemModel model;
    for (const char *n : {"Ábel Kft.", "Kovács Béla", "kovács", "Nagy"})
        model.appendRow(new QStandardItem(QString::fromUtf8(n)));
    QTableView view;
    view.setModel(&model);
    // LocateRow returns the first matching row, ignoring case. "KOV" finds "Kovács Béla" at row 1
    // before "kovács" at row 2, "áb" finds "Ábel Kft.", and "x" gives -1.
    EXPECT_EQ(LocateRow(&model, 0, QStringLiteral("KOV")), 1);
    EXPECT_EQ(LocateRow(&model, 0, QStringLiteral("áb")), 0);
    EXPECT_EQ(LocateRow(&model, 0, QStringLiteral("x")), -1);
    // IncrementalSearchApply moves the current row in both cases but returns true only for a
    // whole-text match. "kov" lands on row 1 and gives false, while "Nagy" gives true.
    EXPECT_FALSE(IncrementalSearchApply(&view, 0, QStringLiteral("kov")));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_TRUE(IncrementalSearchApply(&view, 0, QStringLiteral("Nagy")));
    EXPECT_EQ(view.currentIndex().row(), 3);

    // The box starts with the typed key, caret after it.
    QWidget window;
    window.resize(600, 400);
    TKeresesForm box(&window);
    box.prepare(QStringLiteral("k"), &window);
    EXPECT_EQ(box.edit()->text(), QStringLiteral("k"));
    EXPECT_EQ(box.edit()->cursorPosition(), 1);
}

// Types into the open search box as a clerk would: the rest of the word, then Enter or Esc.
TEST(IncrementalSearch, TypingAppendsTheGridFollowsAndEnterStaysOnTheMatch)
{
    // Starting from row 0 with "t" typed, the box first moves to "tartály" (row 1). "e" moves to
    // "teszt" (row 2), and the rest of "eszt" keeps it there. In the second case the space and "k"
    // move on to "teszt Kft." (row 3).
    QStandardItemModel model;
    for (const char *n : {"Ábel", "tartály", "teszt", "teszt Kft.", "Zoltán"})
        model.appendRow(new QStandardItem(QString::fromUtf8(n)));
    QWidget window;
    window.resize(600, 400);
    auto *view = new QTableView(&window);
    view->setModel(&model);
    window.show();

    // rowAfter is where the grid stays after the final key: Return or Enter keep the match, and
    // Escape returns to row 0. exact is true only for Return on "teszt", which equals a row's
    // whole text.
    struct Case { const char *rest; int finalKey; QString text; QList<int> rows; int rowAfter; bool exact; };
    const QList<Case> cases = {
        {"eszt", Qt::Key_Return, QStringLiteral("teszt"), {1, 2, 2, 2, 2}, 2, true},
        {"eszt k", Qt::Key_Enter, QStringLiteral("teszt k"), {1, 2, 2, 2, 2, 3, 3}, 3, false},
        {"eszt", Qt::Key_Escape, QStringLiteral("teszt"), {1, 2, 2, 2, 2}, 0, false},
    };
    for (const Case &c : cases) {
        view->setCurrentIndex(model.index(0, 0));
        QString typed;
        QList<int> rows;
        // Queued before IncrementalSearch opens its modal box, this runs inside the box's event
        // loop, finds it as the active modal widget and types into it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<TKeresesForm *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QLineEdit *edit = box->edit();
            rows << view->currentIndex().row();
            for (QChar ch : QString::fromUtf8(c.rest)) {
                // Each character travels as the event's text; the key code only tells a space from
                // the other characters.
                QKeyEvent key(QEvent::KeyPress, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(edit, &key);
                rows << view->currentIndex().row();
            }
            typed = edit->text();
            QKeyEvent done(QEvent::KeyPress, c.finalKey, Qt::NoModifier);
            QApplication::sendEvent(edit, &done);
        });
        const bool exact = IncrementalSearch(QStringLiteral("t"), &window, view, 0);
        EXPECT_EQ(typed, c.text) << c.rest;
        EXPECT_EQ(rows, c.rows) << c.rest;
        EXPECT_EQ(view->currentIndex().row(), c.rowAfter) << c.rest;
        EXPECT_EQ(exact, c.exact) << c.rest;
    }
}

TEST(QtTranslations, QtsOwnDialogsSpeakHungarian)
{
    // The three texts are read before and after installing the Qt translations. The translator is
    // removed and deleted before the checks, so later tests see the untranslated texts.
    const auto texts = [] {
        return QStringList{QCoreApplication::translate("QFileDialog", "Save As"),
                           QCoreApplication::translate("QPlatformTheme", "Cancel"),
                           QCoreApplication::translate("QPrintDialog", "Print")};
    };
    const QStringList english = texts();
    QTranslator *hungarian = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(hungarian, nullptr) << "Qt's translation files (qt6-translations-l10n) are missing";
    const QStringList translated = texts();
    QCoreApplication::removeTranslator(hungarian);
    delete hungarian;
    for (int i = 0; i < english.size(); ++i)
        EXPECT_NE(translated.at(i), english.at(i)) << english.at(i).toStdString();
    EXPECT_EQ(translated.at(1), QStringLiteral("Mégse"));
}

TEST(PickerGeometry, Table)
{
    struct Case { int w, h; PickerGeometry g; };
    // The expected rows make the picker two thirds of the screen, never below 800x600, centred
    // with half pixels dropped. 1203x903 gives 802x602 at 200,150, since (1203-802)/2 is 200.5.
    // 1199x899 falls below the minimum, so it keeps 800x600 at 199,149, and 640x480 keeps 800x600
    // at -80,-60, beyond the screen's edge.
    const Case cases[] = {
        {1024, 768, {800, 600, 112, 84}},
        {1920, 1080, {1280, 720, 320, 180}},
        {1199, 899, {800, 600, 199, 149}},
        {1200, 900, {800, 600, 200, 150}},
        {1203, 903, {802, 602, 200, 150}},
        {640, 480, {800, 600, -80, -60}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComputePickerGeometry(c.w, c.h), c.g) << c.w << "x" << c.h;
}

} // namespace
} // namespace tovrin::test
