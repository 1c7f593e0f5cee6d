/*
 * Holds what a subcommand needs to run. The constructor points the session at the program
 * directory and builds the data module over that session. loadConfig then fills the session's
 * configuration from the ini file, and connect starts the database; audit-export calls them in
 * that order. Each failure goes through fail, which writes a "HIBA:" line to stderr and gives exit
 * code 1.
 */
#include "cli/clicontext.h"
#include <QFile>

namespace tovrin::cli {

CliContext::CliContext(QString iniPath, QString programDir)
    : m_iniPath(std::move(iniPath)), m_programDir(std::move(programDir)), m_out(stdout), m_err(stderr)
{
    m_session.programDir = m_programDir;
    m_data = std::make_unique<TDMData>(m_session);
}

bool CliContext::loadConfig()
{
    if (!QFile::exists(m_iniPath)) {
        fail(QStringLiteral("A konfigurációs fájl nem található / configuration file not found: %1").arg(m_iniPath));
        return false;
    }
    const Status st = ReadIniFile(m_session.config, m_iniPath, m_programDir);
    // applyConfig runs even when the read failed, so the session takes whatever was read before
    // the error is reported.
    m_session.applyConfig();
    if (!st) {
        fail(st.error());
        return false;
    }
    return true;
}

bool CliContext::connect()
{
    if (!m_data->StartData()) {
        fail(QStringLiteral("Nem sikerült kapcsolódni az adatbázishoz / cannot connect to the database: %1")
                 .arg(m_data->lastError()));
        return false;
    }
    return true;
}

int CliContext::fail(const QString &message)
{
    m_err << "HIBA: " << message << Qt::endl;
    return 1;
}

} // namespace tovrin::cli
