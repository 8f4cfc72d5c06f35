#include "RecordIdentity.h"

namespace kit {

qint64 RecordIdentity::ofRow(const Dataset &dataset, int row)
{
    if (row < 0 || row >= dataset.rowCount())
        return None;
    return dataset.rowId(row);
}

int RecordIdentity::rowOf(const Dataset &dataset, qint64 id)
{
    if (id == None)
        return -1;
    for (int i = 0; i < dataset.rowCount(); ++i) {
        if (dataset.rowId(i) == id)
            return i;
    }
    return -1;
}

} // namespace kit
