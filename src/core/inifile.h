#pragma once
// A small INI reader/writer that keeps the file's own layout: sections and keys in their
// order, keys it does not know and comment lines (";") left in place. (QSettings rewrites and
// re-escapes files.)
#include "core/result.h"
#include <QList>
#include <QString>

namespace tovrin {

class IniFile {
public:
    // Reads path; a missing file gives an empty document. Text is UTF-8, or Windows-1250
    // when the bytes are not valid UTF-8 (files written by older workstations).
    static Result<IniFile> load(const QString &path);
    static IniFile parse(const QByteArray &bytes);

    bool hasKey(const QString &section, const QString &key) const;
    // The value, or fallback when the key is missing. Section and key names are case-insensitive.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);
    // Removes a section's keys but keeps its comment lines.
    void eraseKeys(const QString &section);
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QByteArray serialize() const;
    Status save(const QString &path) const;

private:
    // A comment line is kept whole in key.
    struct Entry { QString key; QString value; bool comment = false; };
    struct Section { QString name; QList<Entry> entries; };
    Section *find(const QString &name);
    const Section *find(const QString &name) const;
    QList<Section> m_sections;
};

} // namespace tovrin
