#pragma once
// The workstation's column layouts of on-screen grids, "Kesk_Grid.ini": one section per
// window, one key per column (grid name + field name), value "index,width,visible".
#include "core/inifile.h"
#include "core/result.h"
#include <QString>

namespace tovrin {

// programDir + "settings/" + user + "/Kesk_Grid.ini" (the program opens it under the user
// of the moment the main window is made, "-").
QString gridLayoutFilePath(const QString &programDir, const QString &userId);
// The file a session uses: the user's own when one exists, otherwise the workstation's
// ("settings/-/Kesk_Grid.ini"), so every clerk of the machine shares its layouts.
QString activeGridLayoutFilePath(const QString &programDir, const QString &userId);
inline const QString kWorkstationGridUser = QStringLiteral("-");

struct GridColumnEntry {
    int index = -1;
    int width = -1;
    bool visible = false;
};

// "-1,-1,0" style text to an entry: missing or bad parts give -1 (index, width) / hidden.
GridColumnEntry parseGridColumnEntry(const QString &text);
QString formatGridColumnEntry(int index, int width, bool visible);

class GridLayoutFile {
public:
    explicit GridLayoutFile(QString path);

    // Reads the file (a missing file is an empty layout).
    Status load();
    // Writes the file, creating its folder.
    Status save() const;

    const QString &path() const { return m_path; }
    QString value(const QString &section, const QString &key, const QString &fallback) const
    {
        return m_ini.value(section, key, fallback);
    }
    void setValue(const QString &section, const QString &key, const QString &value)
    {
        m_ini.setValue(section, key, value);
    }
    bool hasKey(const QString &section, const QString &key) const { return m_ini.hasKey(section, key); }

private:
    QString m_path;
    IniFile m_ini;
};

} // namespace tovrin
