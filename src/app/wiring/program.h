#pragma once
// The program's lasting objects in their start-up order: the data module, the main window
// and every subsystem's windows on its menu, then the connection to the database. The
// program and the whole-program test start through here, so that the test meets the
// windows in the state the program leaves them: made before there is a connection.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "core/result.h"
#include "db/tdmdata.h"
#include <functional>

namespace tovrin {

struct Session;

class Program {
public:
    using Step = std::function<void(const QString &caption)>;

    // Makes the data module (not yet connected), the main window and the windows of the
    // subsystems; each step is told to `step` (the splash window's gauge).
    explicit Program(Session &session, const Step &step = {});

    Session &session() { return m_session; }
    TDMData &data() { return m_data; }
    TFormPropMan &mainWindow() { return m_main; }
    ProgramWindows &windows() { return m_shared; }

    // Opens the connections with the configuration's values and brings the database up to
    // the schema the program carries. A server that cannot be reached is not a failure here:
    // the program runs on, and the login says why it cannot check the user. A database
    // that a newer program has changed is (its message is the failure).
    Status connect();
    // The main window's own dialogs, made before the message loop starts.
    void preloadWindows(const Step &step = {});

private:
    Session &m_session;
    TDMData m_data;
    TFormPropMan m_main;
    ProgramWindows m_shared;
};

} // namespace tovrin
