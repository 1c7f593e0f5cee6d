// The desktop program. Start-up order: configuration, one instance per database and host,
// printer check, splash, then the data module, the main window and every subsystem's
// windows, then the connection (Program, shared with the whole-program test); the main
// window opens the login itself.
#include "app/qttranslations.h"
#include "app/singleinstance.h"
#include "app/wiring/program.h"
#include "app/ui/splashform.h"
#include "core/maintable.h"
#include "core/session.h"
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrinterInfo>

using namespace tovrin;

namespace {
const QString kTitle = QStringLiteral("Tovrin 2006");
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kTitle);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    InstallQtTranslations(app);

    Session session;
    session.programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    const Status read = ReadIniSettings(session.config, session.programDir);
    session.applyConfig();
    if (!read)
        QMessageBox::information(nullptr, kTitle, read.error());

    SingleInstance instance(session.config.Database, session.config.Host);
    switch (instance.acquire()) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::OtherWithWindow:
        QMessageBox::information(nullptr, kTitle, instance.refusalMessage());
        instance.raiseOther();
        return 0;
    case SingleInstance::Outcome::OtherWithoutWindow:
        return 0;
    }

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Printer hiba..."), QStringLiteral("Nincs alapnyomtató definiálva!"));
        return 0;
    }

    TSplashForm splash;
    splash.show();
    splash.step(QStringLiteral("Beállítások betöltve"));

    // Every window is made before the connection opens: windows reach the connection
    // when they use it, never through a handle taken when they were made.
    const Program::Step step = [&splash](const QString &caption) { splash.step(caption); };
    Program program(session, step);
    TFormPropMan &mainWindow = program.mainWindow();

    splash.step(QStringLiteral("Kapcsolódás az adatbázishoz..."));
    if (Status connected = program.connect(); !connected) {
        splash.hide();
        QMessageBox::critical(nullptr, kTitle + QStringLiteral(" dialog"), connected.error());
        return 1;
    }
    program.preloadWindows(step);
    while (splash.position() < TSplashForm::kSteps)
        splash.step();

    QObject::connect(&instance, &SingleInstance::raiseRequested, &mainWindow, [&mainWindow] {
        mainWindow.showNormal();
        mainWindow.raise();
        mainWindow.activateWindow();
    });
    instance.listen();

    splash.close();
    mainWindow.show();
    return app.exec();
}
