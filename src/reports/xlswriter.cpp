/*
 * Builds a BIFF worksheet as a flat list of records in m_buffer. Each record is a 16-bit type, a
 * 16-bit length and the payload, all little-endian. begin() must come first, because it clears the
 * buffer and writes the BOF, CODEPAGE and DIMENSIONS records. Cells and margins are then appended
 * in call order. end() appends EOF and only then writes the whole buffer to the file named by
 * setFileName, so nothing reaches the disk before end().
 */
#include "reports/xlswriter.h"
#include "reports/ansitext.h"
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace tovrin {

namespace {
enum : quint16 {
    // The worksheet BOF of BIFF4: spreadsheet programs recognise a file without a compound
    // container only by a BOF record id they know (0x0009/0x0209/0x0409/0x0809); the
    // 0x0609 some old writers put here is not one of them and the file opens as text.
    kBof = 0x0409,
    kCodePage = 0x0042,
    kDimensions = 0x0200,
    kLabel = 0x0004,
    kNumber = 0x0003,
    kLeftMargin = 0x0026,
    kRightMargin = 0x0027,
    kTopMargin = 0x0028,
    kBottomMargin = 0x0029,
    kEof = 0x000A,
};

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putDouble(QByteArray &out, double v)
{
    // The double's bit pattern is copied unchanged and written as 8 little-endian bytes, which is
    // the form NUMBER and margin records carry.
    quint64 bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

// Row, column (both from 0) and the three cell-attribute bytes: locked, no format, no font.
QByteArray cellHeader(int row, int column)
{
    QByteArray d;
    // Callers count from 1, and the file counts from 0, so (1, 1) is stored as row 0, column 0.
    // Because checkCell allows at most 65535 rows, the stored row always fits in 16 bits.
    put16(d, quint16(row - 1));
    put16(d, quint16(column - 1));
    d.append(char(0x40));
    d.append(char(0));
    d.append(char(0));
    return d;
}
} // namespace

void XlsWriter::begin()
{
    m_buffer.clear();
    QByteArray bof;
    put16(bof, 0x0200);
    put16(bof, 0x0010);
    put16(bof, 0);
    record(kBof, bof);
    // The texts are Windows-1250; saying so lets a reader on another locale show ő and ű.
    QByteArray codePage;
    put16(codePage, 1250);
    record(kCodePage, codePage);
    QByteArray dim;
    put16(dim, 0);       // first row
    put16(dim, 0xFFFF);  // last row
    put16(dim, 0);       // first column
    put16(dim, 256);     // last column
    put16(dim, 0);
    record(kDimensions, dim);
}

// Examples: "lista.xls" is returned unchanged; "lista.csv" becomes "lista.XLS"; "lista" and
// "lista." both become "lista.XLS"; "a.tar.gz" becomes "a.tar.XLS", since only the last suffix is
// replaced.
QString XlsWriter::withXlsExtension(const QString &name)
{
    const QFileInfo info(name);
    if (info.suffix().compare(QLatin1String("XLS"), Qt::CaseInsensitive) == 0)
        return name;
    QString base = name;
    const QString suffix = info.suffix();
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    else if (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    return base + QStringLiteral(".XLS");
}

Status XlsWriter::checkCell(int row, int column) const
{
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        return Status::failure(QStringLiteral("A táblázat cellája (%1. sor, %2. oszlop) kívül esik "
                                              "a megengedett tartományon (1-%3. sor, 1-%4. oszlop).")
                                   .arg(row).arg(column).arg(kMaxRow).arg(kMaxColumn));
    return Status::success();
}

Status XlsWriter::writeText(int row, int column, const QString &text)
{
    if (Status s = checkCell(row, column); !s)
        return s;
    // The flag is set only after requireAnsi succeeds, so a build without the converter fails
    // every text call, not just the first.
    if (!m_ansiChecked) {
        if (Status s = requireAnsi(); !s)
            return s;
        m_ansiChecked = true;
    }
    // The text is cut to 255 characters before conversion and the bytes to 255 after, so the
    // single length byte below can never overflow.
    const QByteArray bytes = toAnsi(text.left(kMaxTextLength)).left(kMaxTextLength);
    QByteArray d = cellHeader(row, column);
    d.append(char(quint8(bytes.size())));
    d.append(bytes);
    record(kLabel, d);
    return Status::success();
}

Status XlsWriter::writeNumber(int row, int column, double value)
{
    if (Status s = checkCell(row, column); !s)
        return s;
    QByteArray d = cellHeader(row, column);
    putDouble(d, value);
    record(kNumber, d);
    return Status::success();
}

void XlsWriter::marginRecord(quint16 type, double inches)
{
    QByteArray d;
    putDouble(d, inches);
    record(type, d);
}

void XlsWriter::setLeftMargin(double inches) { marginRecord(kLeftMargin, inches); }
void XlsWriter::setRightMargin(double inches) { marginRecord(kRightMargin, inches); }
void XlsWriter::setTopMargin(double inches) { marginRecord(kTopMargin, inches); }
void XlsWriter::setBottomMargin(double inches) { marginRecord(kBottomMargin, inches); }

void XlsWriter::setMargins(double left, double right, double top, double bottom)
{
    setLeftMargin(left);
    setRightMargin(right);
    setTopMargin(top);
    setBottomMargin(bottom);
}

Status XlsWriter::end()
{
    // EOF goes into the buffer even when the name check or the write then fails, so buffer()
    // always ends with it after end().
    record(kEof, {});
    if (m_fileName.isEmpty())
        return Status::failure(QStringLiteral("Nincs megadva a táblázat fájlneve."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl nem hozható létre: %2")
                                   .arg(m_fileName, file.errorString()));
    file.write(m_buffer);
    if (!file.commit())
        return Status::failure(QStringLiteral("A(z) \"%1\" fájl írása nem sikerült: %2")
                                   .arg(m_fileName, file.errorString()));
    return Status::success();
}

void XlsWriter::record(quint16 type, const QByteArray &data)
{
    // The length is a 16-bit field; the largest record written here is a LABEL of 8 + 255 bytes.
    put16(m_buffer, type);
    put16(m_buffer, quint16(data.size()));
    m_buffer.append(data);
}

} // namespace tovrin
