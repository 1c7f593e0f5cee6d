#pragma once
// "Munkatárs": the user browser. The password box sets a new password (stored hashed);
// the stored one is never shown. The login name can be typed only until it is stored, the
// administrator box only by administrators, and ordinary users need their rights.
#include "browse/ui/tbrowserform.h"
#include <QList>

class QCheckBox;

namespace tovrin {

class MunkatarsBrowse;

class TMunkatarsForm : public TBrowserForm {
    Q_OBJECT
public:
    TMunkatarsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    MunkatarsBrowse *users() const;

    QLineEdit *DBEdit_userid = nullptr;
    QLineEdit *Edit_jelszo = nullptr;
    QCheckBox *DBCheckBox_superuser = nullptr;
    QList<QCheckBox *> m_rightBoxes;   // add, change, delete users
    QAction *Nyomtat = nullptr;

    void print();

protected:
    void currentRowChanged() override;
    void stateChangedExtras() override;
};

} // namespace tovrin
