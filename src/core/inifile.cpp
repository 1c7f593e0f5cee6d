/*
 * Reads, edits and writes INI configuration text and keeps its comments and the order of its
 * sections. load hands the bytes of the file to parse, which builds a list of sections. Each
 * section is a list of entries, and a comment line is kept there as an entry flagged comment. The
 * lookups and setValue search sections and keys without regard to letter case, and serialize
 * writes the list back in the same order. A missing file loads as an empty IniFile, so a caller
 * can set values and save to create the file.
 */
#include "core/inifile.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tovrin {

Result<IniFile> IniFile::load(const QString &path)
{
    QFile f(path);
    // No file is not an error: it is the empty configuration.
    if (!f.exists())
        return IniFile();
    if (!f.open(QIODevice::ReadOnly))
        return Result<IniFile>::failure(f.errorString());
    return parse(f.readAll());
}

IniFile IniFile::parse(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Windows-1250, or as Latin-1 when this build has
    // no converter for it, so such a file still loads.
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1250");
        text = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    IniFile ini;
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting on "\n" and then trimming also removes the "\r" of CRLF lines.
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char(';'))) {
            // Comments stay where they were; those before the first section in a nameless one.
            if (!current) {
                ini.m_sections.append({QString(), {}});
                // current points into m_sections. It is set again right after each append to the
                // list, so it never refers to an element from before the list grew.
                current = &ini.m_sections.last();
            }
            current->entries.append({line, QString(), true});
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            // A section header that appears a second time continues the earlier section, so the
            // file never holds two sections of the same name.
            current = ini.find(name);
            if (!current) {
                ini.m_sections.append({name, {}});
                current = &ini.m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines with no "=", or with "=" as the first character, are dropped. So are key lines
        // before any header, unless a comment came first: then they go into the nameless section
        // that the comment opened.
        if (eq <= 0 || !current)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool replaced = false;
        for (Entry &e : current->entries)
            if (!e.comment && e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; replaced = true; break; }
        if (!replaced)
            current->entries.append({key, value});
    }
    return ini;
}

IniFile::Section *IniFile::find(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0 && s.name.isEmpty() == name.isEmpty())
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &name) const
{
    // The const lookup reuses the non-const one, which only searches and changes nothing.
    return const_cast<IniFile *>(this)->find(name);
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (!e.comment && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (!e.comment && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return fallback;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        // An unknown section is added at the end of the file.
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (Entry &e : s->entries)
        if (!e.comment && e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; return; }
    // A new key goes at the end of its section, after any comments there.
    s->entries.append({key, value});
}

void IniFile::eraseSection(const QString &section)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) { m_sections.removeAt(i); return; }
}

void IniFile::eraseKeys(const QString &section)
{
    // Only the keys go; the section's comments and the section itself stay.
    if (Section *s = find(section))
        s->entries.removeIf([](const Entry &e) { return !e.comment; });
}

QStringList IniFile::sections() const
{
    QStringList out;
    // The nameless section of leading comments is not listed.
    for (const Section &s : m_sections)
        if (!s.name.isEmpty())
            out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (!e.comment)
                out << e.key;
    return out;
}

QByteArray IniFile::serialize() const
{
    QString out;
    for (const Section &s : m_sections) {
        if (!s.name.isEmpty())
            out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry &e : s.entries)
            out += e.comment ? e.key + QLatin1String("\r\n") : e.key + QLatin1Char('=') + e.value + QLatin1String("\r\n");
        // A blank line follows every section, the nameless one included.
        out += QLatin1String("\r\n");
    }
    // The output is always UTF-8 with CRLF line ends, so a file read as Windows-1250 is written
    // back as UTF-8.
    return out.toUtf8();
}

Status IniFile::save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // save leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Status::failure(f.errorString());
    f.write(serialize());
    if (!f.commit())
        return Status::failure(f.errorString());
    return Status::success();
}

} // namespace tovrin
