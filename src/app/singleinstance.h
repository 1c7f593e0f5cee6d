#pragma once
// One running program per database and host on a workstation. The lock is a lock file in the
// temporary folder named after "MyMutex_kesk" + database + host; the first instance also
// listens on a local socket of the same name so that a second start can bring its window
// to the front.
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace tovrin {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome { First, OtherWithWindow, OtherWithoutWindow };

    SingleInstance(const QString &database, const QString &host, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "MyMutex_kesk" + database + host.
    const QString &lockName() const { return m_name; }
    // The message a second start shows.
    QString refusalMessage() const;

    // Takes the lock; when another instance holds it, finds out whether that one has its
    // window up already (OtherWithWindow) or is still starting (OtherWithoutWindow).
    Outcome acquire();
    // After OtherWithWindow: asks the other instance to restore and raise its window.
    void raiseOther();
    // Called once the main window exists: from now on a second start reaches this one.
    bool listen();

signals:
    void raiseRequested();

private:
    QString key() const;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_other;
};

} // namespace tovrin
