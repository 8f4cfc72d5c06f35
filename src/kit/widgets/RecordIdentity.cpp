#include "RecordIdentity.h"

namespace kit {

namespace {

struct RowsAccess : Dataset
{
    static const std::vector<Row> &of(const Dataset &dataset)
    {
        return (dataset.*(&RowsAccess::rows))();
    }
};

} // namespace

qint64 RecordIdentity::ofRow(const Dataset &dataset, int row)
{
    if (row < 0 || row >= dataset.rowCount())
        return None;
    return RowsAccess::of(dataset)[size_t(row)].rowid;
}

int RecordIdentity::rowOf(const Dataset &dataset, qint64 id)
{
    if (id == None)
        return -1;
    const std::vector<Row> &rows = RowsAccess::of(dataset);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].rowid == id)
            return int(i);
    }
    return -1;
}

} // namespace kit
