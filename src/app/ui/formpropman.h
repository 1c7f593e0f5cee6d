#pragma once
// The main window: the menu (shown as a large tool bar of its top-level items), the user's
// quick buttons, the background slideshow, the status bar and the notice board of the
// online invoice reporting. It opens the login 100 ms after it is first shown.
#include "app/menudispatch.h"
#include "app/menurights.h"
#include "app/notices.h"
#include "app/pickergeometry.h"
#include "app/quickbuttons.h"
#include "app/appsettings.h"
#include "app/signedprogram.h"
#include "app/ui/dialogcontext.h"
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBar;
class QFrame;

namespace tovrin {

struct Session;
class TDMData;
struct TUserInfo;
class ButtonPictures;
class TProgress_Form;
class TLoginForm;
class TPasswdForm;
class TAboutBox;
class TVerzioForm;
class TForm_D;
class TVallalatForm;
class TAlapForm;
class TNyit_Form;
class TElszamolasi_idoszakForm;
class TMenuManagerForm;
class TBMForm;

class TFormPropMan : public QMainWindow {
    Q_OBJECT
public:
    TFormPropMan(Session &session, TDMData &data, QWidget *parent = nullptr);
    ~TFormPropMan() override;

    Session &session() { return m_session; }
    TDMData &data() { return m_data; }
    const TovrinSettings &settings() const { return m_settings; }
    // What the shell's dialogs are given instead of this window.
    DialogContext dialogContext() { return DialogContext(this, m_session, m_data, m_settings); }

    // --- menu ---
    // What each menu item does; subsystems add their windows here (item name -> handler).
    MenuDispatch &menuDispatch() { return m_dispatch; }
    // The action of a menu item by name (separators and submenus included); nullptr if none.
    QAction *menuAction(const QString &name) const { return m_actions.value(name); }
    // Runs a menu item as the menu does (items without a handler say "not available yet").
    void runMenuItem(const QString &name);
    // Whether the item and all its parents are visible to the current user.
    bool isMenuItemAvailable(const QString &name) const;
    // Re-reads and applies the current user's menu rights (with the progress window).
    bool ApplyMenuVisibility();
    MenuRights &menuRights() { return m_rights; }

    // --- quick buttons ---
    void LoadQuickButtons();
    void BuildQuickButtonBar();
    const QList<QuickButton> &quickButtons() const { return m_quickButtons; }
    QToolBar *quickButtonBar() const { return m_quickBar; }
    const ButtonPictures &buttonPictures() const { return *m_pictures; }

    // --- shared windows ---
    TProgress_Form &progressForm();
    TLoginForm &loginForm();
    TPasswdForm &passwdForm();
    TAboutBox &aboutBox();
    TVerzioForm &verzioForm();
    TForm_D &downloadForm();
    TVallalatForm &vallalatForm();
    TAlapForm &alapForm();
    TNyit_Form &nyitForm();
    TElszamolasi_idoszakForm &elszamolasiIdoszakForm();
    TMenuManagerForm &menuManagerForm();
    TBMForm &bmForm();
    // Creates every window of the shell now (they are otherwise made on first use),
    // calling step once per window so start-up can advance its gauge.
    void preloadWindows(const std::function<void(const QString &)> &step);
    static int preloadWindowCount();

    // A child window by object name: brought to the front when open, otherwise made by
    // create, maximised when the configuration says so, and shown.
    QWidget *OpenChild(const QString &name, const std::function<QWidget *()> &create);
    QWidget *findChildWindow(const QString &name) const;
    void CloseAllChildren();
    // Gives window the main window's position and size and shows it modally.
    int ShowFullSized(QWidget *window);

    // Size and place of the lookup windows over this window.
    PickerGeometry pickerGeometry() const { return m_picker; }

    // --- login ---
    bool loggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool on) { m_loggedIn = on; }
    // Opens the login window; ends the program when it closes with nobody logged in.
    void openLogin();
    // The steps after a successful login, up to the menu rights (the login window then
    // records the name and the log line).
    void completeLogin(const TUserInfo &user, const QString &typedName);
    // Called at each login after the user's settings are loaded (report settings, layouts).
    void addLoginHook(std::function<void()> hook) { m_loginHooks.push_back(std::move(hook)); }
    // How the program ends when the login closes with nobody logged in (default: quit the
    // event loop without writing the configuration).
    void setTerminateHandler(std::function<void()> handler) { m_terminate = std::move(handler); }
    void terminateProgram();

    // --- notices ---
    // Runs the notice counts now (the timer does it every 30 s).
    void refreshNotices();
    bool noticeVisible(NoticeKind kind) const;
    QPushButton *noticeButton(NoticeKind kind) const;
    // Opens the communication log for a notice; until that window is part of the program,
    // the notice's transactions are listed in a message.
    void setNavLogOpener(std::function<void(const NavLogFilter &)> opener) { m_navLogOpener = std::move(opener); }
    void noticeClicked(NoticeKind kind);

    // --- status bar ---
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    // A click on the status bar at x (left button): login below 200, year change 200..300.
    void statusBarClicked(int x);

    // --- other operations of the window ---
    void yearChange();
    void programUpdate();
    void remoteHelp();
    void showVersionHistory();
    void showAbout();
    // The slideshow folder: program directory + "images/slide/".
    QString slideFolder() const;
    int slideCount() const { return int(m_slides.size()); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildCentral();
    void buildStatusBar();
    void registerOwnItems();
    void startTimerFired();
    void noticeTimerFired();
    void nextSlide();
    void setBackground(const QPixmap &pm);
    void updateBackground();
    void applyToolBarColor();
    bool runMenuItemChecked(const QString &name, bool onlyWhenAvailable);
    // The update's and the remote help's download, with the download window's progress.
    SignedProgramOutcome fetchVerifyAndStart(const QString &title, const SignedProgramRequest &request);
    void firstShow();
    template <typename T, typename... Args>
    T &lazy(std::unique_ptr<T> &slot, Args &&...args);

    Session &m_session;
    TDMData &m_data;
    TovrinSettings m_settings;
    MenuDispatch m_dispatch;
    MenuRights m_rights;
    std::unique_ptr<ButtonPictures> m_pictures;

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_quickBar = nullptr;
    QList<QuickButton> m_quickButtons;

    QMdiArea *m_mdi = nullptr;
    QWidget *m_overlay = nullptr;
    QLabel *m_dbLabel = nullptr;
    QFrame *m_noticeBoard = nullptr;
    QLabel *m_noNotice = nullptr;
    QFrame *m_noticePanels[kNoticeCount] = {};
    QPushButton *m_noticeButtons[kNoticeCount] = {};
    QLabel *m_status[3] = {};

    QPixmap m_background;
    QPixmap m_defaultBackground;
    QStringList m_slides;
    int m_slideIndex = 0;

    QTimer m_startTimer;
    QTimer m_noticeTimer;
    bool m_shownOnce = false;
    bool m_loggedIn = false;
    bool m_terminating = false;
    PickerGeometry m_picker;

    std::vector<std::function<void()>> m_loginHooks;
    std::function<void()> m_terminate;
    std::function<void(const NavLogFilter &)> m_navLogOpener;

    std::unique_ptr<TProgress_Form> m_progress;
    std::unique_ptr<TLoginForm> m_login;
    std::unique_ptr<TPasswdForm> m_passwd;
    std::unique_ptr<TAboutBox> m_about;
    std::unique_ptr<TVerzioForm> m_verzio;
    std::unique_ptr<TForm_D> m_download;
    std::unique_ptr<TVallalatForm> m_vallalat;
    std::unique_ptr<TAlapForm> m_alap;
    std::unique_ptr<TNyit_Form> m_nyit;
    std::unique_ptr<TElszamolasi_idoszakForm> m_elszIdoszak;
    std::unique_ptr<TMenuManagerForm> m_menuManager;
    std::unique_ptr<TBMForm> m_bm;
};

} // namespace tovrin
