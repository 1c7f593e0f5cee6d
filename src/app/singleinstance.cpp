#include "app/singleinstance.h"
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace tovrin {

SingleInstance::SingleInstance(const QString &database, const QString &host, QObject *parent)
    : QObject(parent), m_name(QStringLiteral("MyMutex_kesk") + database + host)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                while (s->canReadLine())
                    if (s->readLine().trimmed() == "raise")
                        emit raiseRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::key() const
{
    // Database and host names may hold characters a file or socket name cannot; the key is
    // a digest of the lock name, per user so that users do not block each other.
    const QByteArray digest = QCryptographicHash::hash(m_name.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QStringLiteral("tovrin-%1-%2").arg(QString::fromLocal8Bit(qgetenv("USER")), QString::fromLatin1(digest));
}

QString SingleInstance::refusalMessage() const
{
    return QStringLiteral("A program egyszerre csak egy példányban futhat, ugyanazon adatbázison !\n"
                          "The 'Tovrin' can runnning only one copy !\n(")
        + m_name + QLatin1Char(')');
}

SingleInstance::Outcome SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(QDir::temp().absoluteFilePath(key() + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0);   // only a dead process's lock is stale
    if (m_lock->tryLock(0))
        return Outcome::First;
    m_lock.reset();
    m_other = std::make_unique<QLocalSocket>();
    m_other->connectToServer(key());
    if (!m_other->waitForConnected(1000)) {
        m_other.reset();
        return Outcome::OtherWithoutWindow;
    }
    return Outcome::OtherWithWindow;
}

void SingleInstance::raiseOther()
{
    if (!m_other)
        return;
    m_other->write("raise\n");
    m_other->waitForBytesWritten(1000);
    m_other->disconnectFromServer();
    m_other.reset();
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(key());   // a socket file left by a crashed instance
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(key());
}

} // namespace tovrin
