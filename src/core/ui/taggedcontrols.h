#pragma once
class QWidget;

namespace tovrin {

// Enables or disables every control of window whose "tag" is above 9999 (the controls a
// long operation must lock while it runs).
void EnableTaggedControls(QWidget *window, bool enabled);

} // namespace tovrin
