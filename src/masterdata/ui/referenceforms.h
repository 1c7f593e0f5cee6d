#pragma once
// The seven reference-table windows: the plain browser pattern with their editor fields.
#include "browse/ui/tbrowserform.h"

namespace tovrin {

class TDMData;

class Tutca_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tutca_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

class Tiranyitoszam_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tiranyitoszam_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

class Tkomfort_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tkomfort_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

class Tpenzintezet_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tpenzintezet_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

class Tfizetesmod_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tfizetesmod_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

class Tingatlanbesorolas_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tingatlanbesorolas_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
};

// The earlier form of the pattern: no filters, no paging, Enter moves on everywhere, the
// editor closed in lookup mode, and the list print ("Nyomtatás", Ctrl+P).
class Tafakulcs_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tafakulcs_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    QAction *Nyomtat = nullptr;
    void print();
};

} // namespace tovrin
