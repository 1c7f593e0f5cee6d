#pragma once
// What every subcommand gets: the configuration, the data module and the output streams.
#include "core/session.h"
#include "db/tdmdata.h"
#include <QTextStream>
#include <memory>

namespace tovrin::cli {

class CliContext {
public:
    CliContext(QString iniPath, QString programDir);

    // Reads the configuration file; a failure is printed and gives false.
    bool loadConfig();
    // Connects to the configured database; a failure is printed and gives false.
    bool connect();

    Session &session() { return m_session; }
    TDMData &data() { return *m_data; }
    const QString &iniPath() const { return m_iniPath; }
    const QString &programDir() const { return m_programDir; }

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    // Prints an error and gives the exit code 1.
    int fail(const QString &message);

private:
    QString m_iniPath;
    QString m_programDir;
    Session m_session;
    std::unique_ptr<TDMData> m_data;
    QTextStream m_out;
    QTextStream m_err;
};

} // namespace tovrin::cli
