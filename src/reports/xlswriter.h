#pragma once
// The spreadsheet file writer: one worksheet in the Excel binary interchange format (BIFF),
// a plain sequence of records without a compound-document container, built in memory and
// written to the file in one piece by end(). Used by the list export and the cheque file.
//
// Usage: begin(); setFileName(name); writeText/writeNumber ...; setMargins(...); end();
#include "core/result.h"
#include <QByteArray>
#include <QString>

namespace tovrin {

class XlsWriter {
public:
    static constexpr int kMaxRow = 65535;
    static constexpr int kMaxColumn = 256;
    static constexpr int kMaxTextLength = 255;

    // Clears the buffer and writes the BOF (0x0409: 0x0200, 0x0010, 0), CODEPAGE (1250) and
    // DIMENSIONS records.
    void begin();

    // The file end() writes; a name whose extension is not ".XLS" (any case) gets ".XLS".
    void setFileName(const QString &name) { m_fileName = withXlsExtension(name); }
    const QString &fileName() const { return m_fileName; }
    static QString withXlsExtension(const QString &name);

    // A LABEL record at (row, column), both counted from 1; the text in the ANSI code page,
    // cut to 255 characters. Fails for a cell outside 1..65535 x 1..256, and when this build
    // cannot convert to the code page (ő and ű would be lost).
    Status writeText(int row, int column, const QString &text);
    // A NUMBER record at (row, column), counted from 1.
    Status writeNumber(int row, int column, double value);

    // Page margins in inches, one record each.
    void setLeftMargin(double inches);
    void setRightMargin(double inches);
    void setTopMargin(double inches);
    void setBottomMargin(double inches);
    void setMargins(double left, double right, double top, double bottom);

    // Writes the EOF record and then the buffer to the file, replacing an existing one.
    Status end();

    // The records written so far.
    const QByteArray &buffer() const { return m_buffer; }

private:
    void record(quint16 type, const QByteArray &data);
    Status checkCell(int row, int column) const;
    void marginRecord(quint16 type, double inches);

    QByteArray m_buffer;
    QString m_fileName;
    bool m_ansiChecked = false;   // the code page converter is there (asked at the first text)
};

} // namespace tovrin
