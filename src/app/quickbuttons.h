#pragma once
// The user's quick-start buttons (_buttons): each runs a main-menu item, or is a separator
// ("|") or a plain text.
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tovrin {

struct QuickButtonRow {
    int button = 0;
    QString caption;
    int iconno = 0;
    QString menuobject;   // "nil" for none
};

struct QuickButton {
    QString caption;      // "|" for a separator
    int iconno = 0;
    QString menuItem;     // empty: no action
    bool isSeparator() const { return caption == QLatin1String("|"); }
    bool operator==(const QuickButton &) const = default;
};

inline const QString kNoMenuObject = QStringLiteral("nil");
// The number of button pictures the program ships.
inline constexpr int kButtonPictureCount = 80;

Result<QList<QuickButtonRow>> LoadQuickButtonRows(QSqlDatabase db, const QString &userId);

// The button list of the rows: a row whose menu item no longer exists is dropped; an empty
// caption becomes "-". An empty result gives the defaults.
QList<QuickButton> ResolveQuickButtons(const QList<QuickButtonRow> &rows,
                                       const std::function<bool(const QString &)> &menuItemExists);
// Exit, help and a separator.
QList<QuickButton> DefaultQuickButtons();

// Replaces the user's rows with the list (position, text, picture, item). All or nothing.
Status SaveQuickButtons(QSqlDatabase db, const QString &userId, const QList<QuickButton> &buttons);

// The text of a new button made from a menu item: its first 10 characters.
QString NewButtonCaption(const QString &menuText);
// A picture for a new button: 4..72.
int RandomButtonPicture();

} // namespace tovrin
