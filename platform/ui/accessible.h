// The dialog as assistive technology sees it: a dialog named by its
// caption, and fields named after their labels.
#pragma once

#include <QWidget>
#include <vector>

#include "resources.h"

namespace qivui {

// Makes every dialog window report the dialog role (once per process).
void ReportDialogRole();

// Names each field (edit, combo box) after its label, as the platform's
// accessibility does: the nearest static text before it in the template,
// unless a control with both WS_GROUP and WS_TABSTOP comes first. controls
// are the items' widgets, in template order.
void NameFieldsAfterLabels(const std::vector<qivres::DialogItem>& items, const std::vector<QWidget*>& controls);

}  // namespace qivui
