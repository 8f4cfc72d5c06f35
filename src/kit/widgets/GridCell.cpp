#include "GridCell.h"

#include "kit/db/Dataset.h"
#include "kit/db/Field.h"

namespace kit {

QVariant GridCell::value(const QString &fieldName) const
{
    const Field *f = dataset ? dataset->findField(fieldName) : nullptr;
    return f ? dataset->rowValue(row, f->index()) : QVariant();
}

} // namespace kit
