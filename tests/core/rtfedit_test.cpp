/*
 * Tests EditBlobAsRtf. It writes a document into the work folder under a name from RtfFileName,
 * runs a word processor on it through PlatformServices::RunProgram, and returns RtfEditChanged
 * with the new bytes, RtfEditUnchanged, or RtfEditFailed with a message. FakeEditor stands in for
 * the platform: it records the call, captures the file's bytes as handed over, then optionally
 * runs an edit callback and returns a chosen exit code. The last test uses NativePlatform with a
 * shell as the word processor.
 */
#include "core/rtfedit.h"
#include "core/workdir.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Plays the word processor: records the call and does to the file what the test says.
class FakeEditor : public PlatformServices {
public:
    int RunBatch(const QString &, const QString &, bool) override { return 0; }
    QString GetShortPath(const QString &path) const override { return path; }
    Status OpenWithDefaultApplication(const QString &) override { return Status::success(); }
    // The last argument is taken as the document path. Its contents are read before any edit, so
    // contentSeen shows what EditBlobAsRtf wrote.
    int RunProgram(const QString &program, const QStringList &arguments) override
    {
        ++calls;
        this->program = program;
        this->arguments = arguments;
        QFile f(arguments.last());
        if (f.open(QIODevice::ReadOnly))
            contentSeen = f.readAll();
        f.close();
        if (edit)
            edit(arguments.last());
        return exitCode;
    }

    int exitCode = 0;
    // When this is left empty, the file is not touched, which the unchanged case relies on.
    std::function<void(const QString &)> edit;
    int calls = 0;
    QString program;
    QStringList arguments;
    QByteArray contentSeen;
};

void overwrite(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

const QByteArray kDoc = "{\\rtf1 Kedves Partner!}";
const QByteArray kEdited = "{\\rtf1 Tisztelt Partner!}";

class RtfEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_work = EnsureWorkDir(m_root.path(), QStringLiteral("/usr/bin/tovrin")).valueOr(QString());
        ASSERT_FALSE(m_work.isEmpty());
    }
    QTemporaryDir m_root;
    QString m_work;
};

TEST(RtfFileName, ReplacesCharactersFilesCannotHave)
{
    // Each of the nine characters is replaced with an underscore, and ".rtf" is appended.
    EXPECT_EQ(RtfFileName(QStringLiteral("a\\b/c:d*e?f\"g|h<i>j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j.rtf"));
    EXPECT_EQ(RtfFileName(QString::fromUtf8("SZ-01 - Felszólító levél")), QString::fromUtf8("SZ-01 - Felszólító levél.rtf"));
    // Slashes become underscores, so the name cannot leave the work folder. The dots themselves
    // are kept.
    EXPECT_EQ(RtfFileName(QStringLiteral("../../etc/x")), QStringLiteral(".._.._etc_x.rtf"));
}

TEST_F(RtfEditTest, ChangedDocumentComesBack)
{
    FakeEditor editor;
    editor.edit = [](const QString &path) { overwrite(path, kEdited); };
    const RtfEditResult r = EditBlobAsRtf(editor, m_work, QStringLiteral("Levél/1"), kDoc, true);
    EXPECT_EQ(r.code, RtfEditChanged);
    EXPECT_EQ(r.data, kEdited);
    EXPECT_EQ(editor.program, QStringLiteral("libreoffice"));
    // With no WordProcessor given, the program is libreoffice with --writer, followed by the file
    // path. "Levél/1" becomes "Levél_1.rtf" in the work folder.
    EXPECT_EQ(editor.arguments, (QStringList{QStringLiteral("--writer"), m_work + QStringLiteral("Levél_1.rtf")}));
    EXPECT_EQ(editor.contentSeen, kDoc); // the editor got the stored document
}

TEST_F(RtfEditTest, UnchangedOrWithoutWriteBack)
{
    FakeEditor untouched;
    RtfEditResult r = EditBlobAsRtf(untouched, m_work, QStringLiteral("doc"), kDoc, true);
    EXPECT_EQ(r.code, RtfEditUnchanged);
    EXPECT_TRUE(r.data.isEmpty());

    FakeEditor editing;
    editing.edit = [](const QString &path) { overwrite(path, kEdited); };
    // With writeBack false, even an edited file is reported as unchanged and no data is returned.
    r = EditBlobAsRtf(editing, m_work, QStringLiteral("doc"), kDoc, false);
    EXPECT_EQ(r.code, RtfEditUnchanged);
    EXPECT_TRUE(r.data.isEmpty());
}

TEST_F(RtfEditTest, EditorFailureGivesZero)
{
    // A non-zero exit, kCannotStart and kCrashed all count as failures, even though the file was
    // edited. Each of them still gives an error message.
    for (int exitCode : {1, kCannotStart, kCrashed}) {
        FakeEditor editor;
        editor.exitCode = exitCode;
        editor.edit = [](const QString &path) { overwrite(path, kEdited); };
        const RtfEditResult r = EditBlobAsRtf(editor, m_work, QStringLiteral("doc"), kDoc, true);
        EXPECT_EQ(r.code, RtfEditFailed) << exitCode;
        EXPECT_TRUE(r.data.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST_F(RtfEditTest, UnsavableDocumentIsNotEdited)
{
    FakeEditor editor;
    // The document cannot be written into a missing folder, so RunProgram is never called.
    const RtfEditResult r = EditBlobAsRtf(editor, QStringLiteral("/nonexistent/tovrin-test/"), QStringLiteral("doc"), kDoc, true);
    EXPECT_EQ(r.code, RtfEditFailed);
    EXPECT_EQ(editor.calls, 0);
}

TEST_F(RtfEditTest, RealProgramWithConfiguredArguments)
{
    NativePlatform platform(m_work);
    // The "word processor" appends a word to the file it is given as $0.
    const WordProcessor appender{QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf ' PS' >> \"$0\"")}};
    const RtfEditResult r = EditBlobAsRtf(platform, m_work, QStringLiteral("doc"), kDoc, true, appender);
    EXPECT_EQ(r.code, RtfEditChanged);
    EXPECT_EQ(r.data, kDoc + " PS");

    const WordProcessor missing{QStringLiteral("/nonexistent/writer"), {}};
    // A program that does not exist makes RunProgram report kCannotStart, which becomes
    // RtfEditFailed.
    EXPECT_EQ(EditBlobAsRtf(platform, m_work, QStringLiteral("doc"), kDoc, true, missing).code, RtfEditFailed);
}

} // namespace
