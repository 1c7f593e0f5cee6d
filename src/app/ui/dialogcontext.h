#pragma once
// What a dialog of the shell needs from the program: the window it belongs to, the session,
// the data module and the settings, and nothing of the main window itself, so a dialog can
// be made and tested without a main window.
#include <QWidget>

namespace tovrin {

struct Session;
class TDMData;
struct TovrinSettings;

class DialogContext {
public:
    DialogContext(QWidget *parent, Session &session, TDMData &data, const TovrinSettings &settings)
        : m_parent(parent), m_session(&session), m_data(&data), m_settings(&settings)
    {
    }
    QWidget *parent() const { return m_parent; }
    Session &session() const { return *m_session; }
    TDMData &data() const { return *m_data; }
    const TovrinSettings &settings() const { return *m_settings; }

private:
    QWidget *m_parent;
    Session *m_session;
    TDMData *m_data;
    const TovrinSettings *m_settings;
};

} // namespace tovrin
