#pragma once
// Opening a document in the office suite for editing and telling whether it was changed.
#include "reports/officesuite.h"
#include <functional>

class QWidget;

namespace tovrin {

// 1 unchanged, 2 changed, -1 no office suite (after the missing-suite message). The window
// stays painted but takes no input while the suite runs.
int EditInOfficeSuite(const QString &path, QWidget *window = nullptr, const OfficeEditRequest &options = {},
                      const std::function<void(const QString &)> &showMessage = {});

} // namespace tovrin
