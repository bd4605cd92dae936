// The read-only text view to assistive technology: an editable-text role,
// read-only, with the text interface. Offsets count characters; they are
// mapped to the view's bytes through its index, so a reader's request
// converts only the range it asks for.
#pragma once

#include <QAccessible>

namespace qivui {

QAccessibleInterface* ReadOnlyTextAccessibleFactory(const QString& key, QObject* object);

}  // namespace qivui
