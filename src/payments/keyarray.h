#pragma once
// The ticked property classes as one bound value (db::keyArray) for
// "= ANY(CAST(:name AS integer[]))".
#include "db/query.h"
#include <QList>
#include <QString>

namespace tovrin {

// None ticked lists only what has no class (class 0).
inline QString ClassArray(const QList<int> &classes)
{
    return db::keyArray(classes.isEmpty() ? QList<int>{0} : classes);
}

} // namespace tovrin
