#include "app/qttranslations.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tovrin {

QTranslator *InstallQtTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    auto *translator = new QTranslator(&app);
    // "qt_hu" bundles qtbase_hu and the other modules' files; qtbase alone when it is missing.
    for (const char *name : {"qt", "qtbase"}) {
        if (translator->load(hungarian, QString::fromLatin1(name), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator))
            return translator;
    }
    delete translator;
    return nullptr;
}

} // namespace tovrin
