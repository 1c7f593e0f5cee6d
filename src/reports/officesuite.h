#pragma once
// Opening a document in the office suite (LibreOffice) as a process of its own and waiting
// until the user closes the document, without blocking the program's event loop.
#include <QString>
#include <QStringList>

namespace tovrin {

enum OfficeEditResult { OfficeUnchanged = 1, OfficeChanged = 2, OfficeMissing = -1 };

inline const QString kMissingOfficeSuiteMessage = QStringLiteral(
    "Hiba: Hiányzó OpenOffice/LibreOffice !\n\nA hibátlan működés érdekében telepítse az LibreOffice vagy az OpenOffice valamelyikét!");

struct OfficeEditRequest {
    QString document;
    QString executable;   // empty: the suite found on this workstation
    QString profileRoot;  // where the suite's private profiles live; empty: the temporary folder
};

// The suite's program ("soffice" / "libreoffice" on the path, else in the install folders of
// officeSuiteInstallFolders()), empty when there is none.
QString findOfficeSuite();

// The first soffice program in the folders (each an install folder or its "program" folder).
QString findOfficeSuiteIn(const QStringList &installFolders);

// Where the suites are installed on this system: on Windows the folders LibreOffice and
// OpenOffice record in the registry and their usual Program Files folders.
QStringList officeSuiteInstallFolders();

// A profile folder of profileRoot that no running suite holds (its own profile makes the
// suite start a new process instead of handing the document to a running one).
QString freeOfficeProfile(const QString &profileRoot);

QStringList officeSuiteArguments(const QString &profileDir, const QString &document);

// Starts the suite on the document and waits (letting events through) until the document is
// closed; the suite itself may go on running and is not ended with this program.
// Unchanged / changed by the file's modification time and size; OfficeMissing when there
// is no suite or it cannot be started.
int runOfficeSuite(const OfficeEditRequest &request);

} // namespace tovrin
