#include "app/wiring/program.h"
#include "core/session.h"
#include "db/migrator.h"

namespace tovrin {

Program::Program(Session &session, const Step &step) : m_session(session), m_data(session), m_main(session, m_data)
{
    if (step)
        step(QStringLiteral("Főablak"));
    ConnectSubsystems(m_main, m_session, m_data, m_shared);
}

Status Program::connect()
{
    if (!m_data.StartData())
        return Status::success();
    // The schema travels with the program: bring the database up to it, and refuse a
    // database that a newer program has already changed.
    Migrator migrator(m_data.ZConnection());
    auto applied = migrator.migrate();
    if (!applied)
        return applied.status();
    return Status::success();
}

void Program::preloadWindows(const Step &step) { m_main.preloadWindows(step); }

} // namespace tovrin
