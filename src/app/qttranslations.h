#pragma once
// Qt's own dialogs (file save, print, colour, the standard buttons) in Hungarian.
class QCoreApplication;
class QTranslator;

namespace tovrin {

// Installs Qt's Hungarian translation files from Qt's translations folder (Debian package
// qt6-translations-l10n) on app. The installed translator (owned by app), or nullptr when
// the files are not there: the dialogs then stay in English.
QTranslator *InstallQtTranslations(QCoreApplication &app);

} // namespace tovrin
