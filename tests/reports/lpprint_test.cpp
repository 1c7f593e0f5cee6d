/*
 * Checks printPdfWithLp by giving it a shell script as its program that writes each argument it
 * receives followed by a bar, then comparing that record with the expected lp command line. The
 * same request is then varied so that a failing exit, a missing PDF and a missing program each
 * have to come back as a failed Status.
 */
#include "reports/lpprint.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Every call writes to the same path "lp" in the directory, so a later call replaces the script of
// an earlier one.
QString script(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("lp"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    // The owner's execute bit lets the script be started directly as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The PDF reaches lp with the printer, copies and tray as options; a file name that looks
// like an option stays a file name.
TEST(LpPrint, HandsThePdfToLpWithItsOptions)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("-n 9.pdf"));
    // Creates the PDF as an empty file so that it exists when lp is called.
    QFile(pdf).open(QIODevice::WriteOnly);
    const QString out = dir.filePath(QStringLiteral("args"));
    LpRequest req;
    req.pdf = pdf;
    req.printer = QStringLiteral("Irodai_HP");
    req.tray = QStringLiteral("Tray2");
    req.copies = 2;
    // printf '%s|' writes each argument with a bar after it, so the file reads like the expected
    // "-d|...|--|path|". The path is quoted in single quotes, which holds while the temporary path
    // has none.
    req.program = script(dir, "for a; do printf '%s|' \"$a\"; done > '" + out.toUtf8() + "'\n");
    ASSERT_TRUE(printPdfWithLp(req).ok());
    EXPECT_EQ(QString::fromUtf8(readAll(out)),
              QStringLiteral("-d|Irodai_HP|-n|2|-o|InputSlot=Tray2|--|%1|").arg(pdf));

    struct Case { QByteArray body; bool missingFile; };
    // The first case is a program that exits with 1; the second is a program that exits with 0 but
    // is given a PDF that was never created.
    const Case failing[] = {{"exit 1\n", false}, {"exit 0\n", true}};
    for (const Case &c : failing) {
        LpRequest bad = req;
        bad.program = script(dir, c.body);
        if (c.missingFile)
            bad.pdf = dir.filePath(QStringLiteral("nincs.pdf"));
        const Status s = printPdfWithLp(bad);
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.error().isEmpty());
    }
    LpRequest missingLp = req;
    // This path is never created, so there is no program to start.
    missingLp.program = dir.filePath(QStringLiteral("nincs-lp"));
    EXPECT_FALSE(printPdfWithLp(missingLp).ok());
}
