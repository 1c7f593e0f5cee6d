#pragma once
class QWidget;

namespace tovrin {

// Puts the focus on a control that may lie on a tab page that is not shown: every tab
// widget on the way up selects the page holding it first, so the control is seen where it
// belongs (never shown under another page's tab).
void FocusOnItsPage(QWidget *control);

} // namespace tovrin
