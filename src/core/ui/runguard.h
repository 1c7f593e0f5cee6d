#pragma once
// A window with a run going (generation, invoicing, printing, archiving, deposits, cheques,
// lists) is never closed or hidden under that run. Closing it asks the clerk: stop the run,
// or keep the window open. Stopping asks the run to stop at its next check and closes the
// window once the run has ended; keeping it open lets the run go on undisturbed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace tovrin {

inline const QString kRunGuardCaption = QStringLiteral("Folyamatban lévő művelet");
inline const QString kRunGuardQuestion =
    QStringLiteral("Az ablakban még fut a folyamat.\nLeállítja a folyamatot (az ablak a leállás után bezárul), "
                   "vagy az ablak nyitva marad, és a folyamat folytatódik?");
inline const QString kRunGuardStop = QStringLiteral("Folyamat leállítása");
inline const QString kRunGuardKeep = QStringLiteral("Ablak nyitva marad");
// For a run that cannot be stopped part-way.
inline const QString kRunGuardNoStop =
    QStringLiteral("Az ablakban még fut a folyamat, amely nem szakítható meg.\nAz ablak a folyamat végén zárható be.");

class RunGuard : public QObject {
    Q_OBJECT
public:
    // The question; true: stop the run. By default the choice dialog with the two options.
    using Ask = std::function<bool(QWidget *parent, const QString &caption, const QString &text)>;
    using Tell = std::function<void(QWidget *parent, const QString &caption, const QString &text)>;

    // requestStop: asks the window's run to stop (empty: the run cannot be stopped, closing
    // is refused with a message). Watches the window's close events.
    RunGuard(QWidget *window, std::function<void()> requestStop);

    // Replaces the question and the message (the windows pass their hooks; tests answer).
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    void setTell(Tell tell) { m_tell = std::move(tell); }
    // The program's own question: a box with the two choices, keeping the window by default.
    static bool askStopOrKeep(QWidget *parent, const QString &caption, const QString &text);

    void begin();
    // The run has ended: when the clerk chose to stop it on closing, the window closes now
    // (after the handler that ended the run has returned).
    void end();
    bool running() const { return m_running; }
    // Whether the clerk asked for the window to close when the run ends.
    bool closing() const { return m_closeWhenDone; }

    // Whether the window may close now. Idle: yes. During a run: asks, and on "stop" requests
    // the stop; either way no (the window closes when the run has ended). Windows call it
    // from reject() so that Esc and their "Kilépés" take the same way as the close button.
    bool mayClose();

    // begin() now, end() when the scope is left, however the run ends.
    class Running {
    public:
        explicit Running(RunGuard &guard) : m_guard(guard) { m_guard.begin(); }
        ~Running() { m_guard.end(); }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        RunGuard &m_guard;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeWhenFree();

    QPointer<QWidget> m_window;
    std::function<void()> m_requestStop;
    Ask m_ask;
    Tell m_tell;
    bool m_running = false;
    bool m_closeWhenDone = false;
    bool m_asking = false;
};

} // namespace tovrin
