#pragma once
// What the tax-authority windows ask of the program around them: message boxes, questions,
// the save dialog, opening a file in its default application and the invoice preview.
// Tests answer them without a person.
#include <QString>
#include <functional>

class QWidget;

namespace tovrin {


struct TaxAuthorityHooks {
    std::function<void(QWidget *, const QString &caption, const QString &text)> tell;
    std::function<bool(QWidget *, const QString &caption, const QString &text)> ask;
    // The save dialog: the chosen path, empty when cancelled.
    std::function<QString(QWidget *, const QString &title, const QString &filter, const QString &defaultSuffix)> saveFile;
    // Opens a file in the desktop's default application for its type.
    std::function<bool(const QString &path)> openFile;
    // Shows the invoice's print preview (the document register's view where there is none).
    std::function<void(QWidget *, int szamlaKod)> showInvoice;

    // The program's own message boxes, dialogs and desktop services where a hook is unset.
    void fillDefaults();
};

} // namespace tovrin
