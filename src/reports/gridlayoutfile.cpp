/*
 * Builds the paths of the per-user grid layout file and converts column entries to and from
 * "index,width,visible" text. GridLayoutFile wraps an IniFile kept at one path: load replaces its
 * contents and save writes it back.
 */
#include "reports/gridlayoutfile.h"
#include <QDir>
#include <QFileInfo>

namespace tovrin {

QString gridLayoutFilePath(const QString &programDir, const QString &userId)
{
    QString dir = programDir;
    // A separator is added only to a non-empty folder. An empty programDir gives a relative
    // "settings/..." path.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("settings/") + userId + QStringLiteral("/Kesk_Grid.ini");
}

QString activeGridLayoutFilePath(const QString &programDir, const QString &userId)
{
    // The user's own file is used only if it exists on disk. An empty user or "-" goes straight to
    // the shared file, which is returned whether or not it exists.
    if (!userId.isEmpty() && userId != kWorkstationGridUser) {
        const QString own = gridLayoutFilePath(programDir, userId);
        if (QFileInfo::exists(own))
            return own;
    }
    return gridLayoutFilePath(programDir, kWorkstationGridUser);
}

GridColumnEntry parseGridColumnEntry(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    GridColumnEntry e;
    bool ok = false;
    // A missing or non-numeric part gives -1. A column is visible only when the third part is
    // exactly "1".
    int v = parts.value(0).trimmed().toInt(&ok);
    e.index = ok ? v : -1;
    v = parts.value(1).trimmed().toInt(&ok);
    e.width = ok ? v : -1;
    e.visible = parts.value(2).trimmed() == QLatin1String("1");
    return e;
}

QString formatGridColumnEntry(int index, int width, bool visible)
{
    return QStringLiteral("%1,%2,%3").arg(index).arg(width).arg(visible ? 1 : 0);
}

GridLayoutFile::GridLayoutFile(QString path) : m_path(std::move(path))
{
}

Status GridLayoutFile::load()
{
    auto ini = IniFile::load(m_path);
    // If loading fails, the previous contents of m_ini are kept.
    if (!ini)
        return ini.status();
    m_ini = ini.value();
    return Status::success();
}

Status GridLayoutFile::save() const
{
    const QString dir = QFileInfo(m_path).absolutePath();
    // The folder is created before writing. Both failures return Hungarian messages that name the
    // path.
    if (!QDir().mkpath(dir))
        return Status::failure(QStringLiteral("Az oszlopbeállítások nem menthetők: a(z) \"%1\" mappa nem hozható létre.")
                                   .arg(dir));
    if (Status s = m_ini.save(m_path); !s)
        return Status::failure(QStringLiteral("Az oszlopbeállítások nem menthetők a(z) \"%1\" fájlba: %2").arg(m_path, s.error()));
    return Status::success();
}

} // namespace tovrin
