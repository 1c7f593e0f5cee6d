#pragma once
// The picture list of the quick buttons and menu items (kButtonPictureCount pictures),
// taken from the Adwaita icon theme that the system installs (package adwaita-icon-theme).
// A picture the theme lacks is drawn instead, so the list is always complete.
#include <QIcon>
#include <QList>
#include <QString>

namespace tovrin {

class ButtonPictures {
public:
    ButtonPictures();
    int count() const { return int(m_icons.size()); }
    // The picture at index; index outside the list gives an empty icon.
    QIcon icon(int index) const;
    // A named picture of the theme (drawn when missing), e.g. "help-browser".
    static QIcon themeIcon(const QString &name, const QString &fallbackText = {});

    // The theme names of the list, in order.
    static const QStringList &names();

private:
    QList<QIcon> m_icons;
};

} // namespace tovrin
