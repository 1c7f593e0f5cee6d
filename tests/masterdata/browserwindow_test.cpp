// The browser window's rules, on the streets window: the close guard, Enter and the other
// keys in the grid, the limit question, the filter bar's blink and the clear-filters button.
#include "masterdata_fixture.h"
#include "masterdata/ui/referenceforms.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tovrin;

namespace {

// Message boxes answered from a script and recorded.
struct ScriptedPrompts {
    // Each prompt is recorded as "caption|text".
    QStringList asked;
    QStringList told;
    // Answers are taken from the front of the queue; once the queue is empty, every question is
    // answered No.
    QList<bool> answers;
    void install(WindowHooks &hooks)
    {
        hooks.ask = [this](QWidget *, const QString &caption, const QString &text) {
            asked << caption + QLatin1Char('|') + text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        hooks.tell = [this](QWidget *, const QString &caption, const QString &text) { told << caption + QLatin1Char('|') + text; };
    }
};

// Fixture with 120 streets that all share one postal code; the scripted prompts are installed
// before the form is built, because the form receives the hooks in its constructor.
class StreetWindow : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("insert into utcakod (t_nev, t_iszam, telepules) select 'Utca ' || lpad(i::text, 3, '0'), '1000', 'Pécs'"
                            " from generate_series(1, 120) i"));
        prompts.install(hooks);
        form = std::make_unique<Tutca_torzsForm>(*data, hooks);
    }
    void TearDown() override
    {
        form.reset();
        MasterDataTest::TearDown();
    }
    void showForm()
    {
        // beginShowing, then show, then processEvents, so queued events have run before the test
        // asserts anything.
        form->beginShowing();
        form->show();
        QApplication::processEvents();
    }
    void key(QWidget *w, Qt::Key k)
    {
        // Focus first, so the key event reaches this widget; processEvents lets its handlers
        // finish.
        w->setFocus();
        QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    WindowHooks hooks;
    ScriptedPrompts prompts;
    std::unique_ptr<Tutca_torzsForm> form;
};

TEST_F(StreetWindow, ShowingPagingAndTheLimitQuestion)
{
    showForm();
    BrowseController *c = form->controller();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Utca törzs"));
    EXPECT_FALSE(form->filterPanelOpen()) << "maintenance: the filter panel is collapsed";
    EXPECT_TRUE(form->editorPanelOpen());
    EXPECT_FALSE(form->Kivalaszt->isVisible());
    EXPECT_EQ(form->Paging->Label_limit->text(), QStringLiteral("max. 50 tétel!"));
    EXPECT_EQ(form->Paging->Label_Of_No->text(), QStringLiteral("1"));
    EXPECT_FALSE(form->Paging->SpeedButton_Of_Prior->isEnabled());
    EXPECT_TRUE(form->Paging->SpeedButton_Of_Last->isEnabled());
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 50);
    EXPECT_EQ(form->Label_kod->text().size(), 8);

    // Last page of 120 rows in pages of 50: page 3 with 20 rows, and Next disabled.
    form->Paging->SpeedButton_Of_Last->click();
    EXPECT_EQ(form->Paging->Label_Of_No->text(), QStringLiteral("3"));
    EXPECT_FALSE(form->Paging->SpeedButton_Of_Next->isEnabled());
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 20);

    // No leaves the limit on after exactly one question; a Yes on the next click turns it off,
    // with all 120 rows on page 1.
    prompts.answers = {false};
    form->doLimitClick();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(QStringLiteral("Limit felügyelés|A sorlimit kikapcsolása")));
    EXPECT_FALSE(c->limitOff());
    prompts.answers = {true};
    form->doLimitClick();
    EXPECT_EQ(form->Paging->Label_limit->text(), QStringLiteral("limit kikapcsolva."));
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 120);
    EXPECT_EQ(form->Paging->Label_Of_No->text(), QStringLiteral("1"));
    // Closing and showing again puts the limit back on.
    form->reject();
    showForm();
    EXPECT_EQ(form->Paging->Label_limit->text(), QStringLiteral("max. 50 tétel!"));
}

TEST_F(StreetWindow, EnterInTheGridEditsAndTheCloseGuardAsks)
{
    showForm();
    BrowseController *c = form->controller();
    key(form->DBGridMAIN, Qt::Key_Return);
    EXPECT_EQ(c->state(), EditState::Edit) << "Enter in the grid outside lookup mode starts editing";
    EXPECT_TRUE(form->Visszavonas->isEnabled());
    EXPECT_FALSE(form->Kilepes->isEnabled());
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("DBEdit_t_nev"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasFocus());
    // End and then "X" append X to the existing name, and Enter passes the text on to the
    // controller.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("X"));
    key(name, Qt::Key_Return);   // Enter in an editor moves on and hands the text over
    EXPECT_TRUE(c->text(QStringLiteral("t_nev")).endsWith(QLatin1Char('X')));

    // Closing with the edit pending: No keeps it, Yes drops it without a log line.
    prompts.answers = {false};
    // No to the close question keeps the window open and the edit pending.
    form->reject();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(c->state(), EditState::Edit);
    EXPECT_EQ(prompts.asked.last(), QStringLiteral("Folyamatban lévő tranzakció|") + kAskClose);
    // The count is remembered to show that close() asks exactly one more question, not two.
    const qsizetype asked = prompts.asked.size();
    prompts.answers = {false};
    form->close();   // the window's close box asks the same question, once
    EXPECT_EQ(prompts.asked.size(), asked + 1);
    EXPECT_TRUE(form->isVisible());
    // Yes closes the window and drops the edit: no name ending in X is stored and nothing is
    // logged.
    prompts.answers = {true};
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(c->state(), EditState::Browse);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod where t_nev like '%X'")), 0);
    EXPECT_TRUE(logLines().isEmpty());

    // Esc drops a pending edit; Insert starts a new row; a refused store keeps it.
    showForm();
    key(form->DBGridMAIN, Qt::Key_Return);
    key(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_EQ(c->state(), EditState::Browse);
    key(form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_EQ(c->state(), EditState::Insert);
    EXPECT_TRUE(name->hasFocus());
    // Storing with an empty name is refused and reported through tell, and the state stays Insert.
    form->Rogzites->trigger();
    EXPECT_EQ(prompts.told.last(), QStringLiteral("Tétel felviteli hiba|A utcanév mező nem maradhat üresen!"));
    EXPECT_EQ(c->state(), EditState::Insert);
    // Typed into the name box, which took the focus when Insert was pressed.
    QTest::keyClicks(name, QStringLiteral("Új utca"));
    form->Rogzites->trigger();
    EXPECT_EQ(c->state(), EditState::Browse);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod where t_nev = 'Új utca'")), 1);

    // Delete asks first; No leaves the row.
    prompts.answers = {false};
    // Delete asks first; the scripted No keeps the row.
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(prompts.asked.last(), QStringLiteral("Tovrin 2006 dialog|Törölhető a kijelölt tétel?"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod where t_nev = 'Új utca'")), 1);
    prompts.answers = {true};
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod where t_nev = 'Új utca'")), 0);
}

TEST_F(StreetWindow, LookupWithAPresetBlinksUntilCleared)
{
    const int kod = scalar(QStringLiteral("select kod from utcakod where t_nev = 'Utca 042'")).toInt();
    BrowseController *c = form->controller();
    c->SelectMode = true;
    c->PresetKod = kod;
    // In lookup mode with a preset key, the choose button shows, the filter panel opens and only
    // the preset row is listed.
    showForm();
    EXPECT_TRUE(form->Kivalaszt->isVisible());
    EXPECT_TRUE(form->filterPanelOpen());
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 1);

    // The panel is collapsed because the blink is only expected while it is collapsed with a
    // preset key.
    form->setFilterPanelOpen(false);
    const QColor first = form->filterBarColor();
    form->blinkTick();
    EXPECT_NE(form->filterBarColor(), first) << "collapsed with a preset key: the bar blinks";
    const bool raised = form->clearButtonRaised();
    form->blinkTick();
    EXPECT_NE(form->clearButtonRaised(), raised) << "and so does the clear-filters button";

    // The clear-filters button zeroes the preset, reloads 50 rows and stops the blink, so after
    // two ticks the button is not raised.
    form->SpeedButton5->click();
    EXPECT_EQ(c->PresetKod, 0);
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 50);
    form->blinkTick();
    form->blinkTick();
    EXPECT_FALSE(form->clearButtonRaised());

    form->controller()->setCurrentRow(2);
    // In lookup mode, Enter chooses row 2 and closes the window; SelectedKod is that row's kod,
    // and lookup mode ends.
    key(form->DBGridMAIN, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible()) << "Enter in the grid chooses the row";
    EXPECT_EQ(c->SelectedKod, QString::number(c->model()->value(2, QStringLiteral("kod")).toInt()));
    EXPECT_FALSE(c->SelectMode);

    // A typed filter marks the refresh as pending; Enter in the box reloads.
    showForm();
    QLineEdit *box = form->filterEdit(QStringLiteral("t_nev"));
    form->setFilterPanelOpen(true);
    box->setFocus();
    // Typing only marks a refresh as pending. Enter loads the names that contain "utca 11"
    // ignoring case: Utca 110 to Utca 119 give 10 rows, while Utca 011 does not match.
    QTest::keyClicks(box, QStringLiteral("utca 11"));
    EXPECT_TRUE(form->refreshPending());
    key(box, Qt::Key_Return);
    EXPECT_FALSE(form->refreshPending());
    EXPECT_EQ(form->DBGridMAIN->model()->rowCount(), 10);
}

} // namespace
