#pragma once

#include "kit/db/Dataset.h"

namespace kit {

// Which stored record a row of a dataset is. Controls need it to tell "another record became
// current" from "the same record was read again", and to return to a saved place.
//
// The dataset keeps each record's rowid but offers no public accessor for it yet; the records
// are reached through its protected rows() by naming that member through a derived class, which
// is the one access the language grants without changing the dataset layer.
class RecordIdentity
{
public:
    static constexpr qint64 None = -1;

    // The rowid of a row (0 for a record being inserted), or None outside the rows.
    static qint64 ofRow(const Dataset &dataset, int row);
    static qint64 ofCurrent(const Dataset &dataset) { return ofRow(dataset, dataset.currentRow()); }
    // The row that shows the record, or -1.
    static int rowOf(const Dataset &dataset, qint64 id);
};

} // namespace kit
