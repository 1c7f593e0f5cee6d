#pragma once
// The four colour themes of the program and how a window takes one on. Every window calls
// ApplyTheme when it is shown (InstallThemeOnShow does that for it).
//
// Widget roles: a QFrame or QGroupBox is a "panel" (the names PanelFej, PanelGomb,
// DBNavPanel, Panel_SzuresSav, Panel_Szures and the prefix Panel_hatter pick their own
// slots); the integer property "tag" < 0 keeps a widget out of the theme; the boolean
// property "required" tints an edit as a required data field.
#include <QColor>
#include <QString>
#include <array>
#include <optional>

class QWidget;
class QFont;

namespace tovrin {

struct Session;

struct ThemePalette {
    int number = 1;        // 1..4
    QString name;          // "KEK", "LILA", "NARANCS", "ZOLD"
    std::array<int, 8> colors{};   // 0x00BBGGRR

    QColor color(int slot) const;
};

// Colour of a 0x00BBGGRR value.
QColor ColorFromBgr(int bgr);

// The palette of a theme number; a number outside 1..4 gives theme 1.
const ThemePalette &SelectPalette(int number);
// By name, case-insensitive; none for an unknown name.
std::optional<ThemePalette> SelectPalette(const QString &name);

// Required data-bound edits, whatever the theme (0xFFFFC4).
QColor RequiredFieldColor();

// The program's sans-serif face (metric-compatible with Arial).
QString ThemeFontFamily();
QFont ThemeFont(int pointSize = 8, bool bold = false);

// Themes window and all its children for the user's colour setting (colorMain, from
// _setup.color_main; outside 1..4 means 1). A window with the boolean property
// "tovrinMainWindow" also gets the main tool bar ("ToolBar1") and frame colours.
void ApplyTheme(QWidget *window, int colorMain);
void ApplyTheme(QWidget *window, const Session &session);

// Applies the session's current theme every time window is shown (so a changed colour
// setting shows on the next showing).
void InstallThemeOnShow(QWidget *window, const Session &session);

// The "tag" of a widget (0 when none) and setting it.
int TagOf(const QWidget *w);
void SetTag(QWidget *w, int tag);
// Marks an edit as bound to a required field.
void SetRequired(QWidget *w, bool required);

} // namespace tovrin
