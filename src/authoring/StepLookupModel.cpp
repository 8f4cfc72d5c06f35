#include "StepLookupModel.h"

#include <kit/db/Dataset.h>
#include <kit/rtf/RtfReader.h>
#include <kit/rtf/RtfText.h>
#include <kit/widgets/DatasetTableModel.h>

#include <QRegularExpression>

StepLookupModel::StepLookupModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_texts.clear(); });
    connect(this, &QAbstractItemModel::dataChanged, this, [this] { m_texts.clear(); });
}

QVariant StepLookupModel::data(const QModelIndex &index, int role) const
{
    // A text, not the number of the key column below it.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    const auto *steps = qobject_cast<const kit::DatasetTableModel *>(sourceModel());
    const kit::Dataset *table = steps ? steps->dataset() : nullptr;
    if (role != Qt::DisplayRole || !table || !index.isValid()
        || !table->isActive() || index.row() >= table->rowCount())
        return QIdentityProxyModel::data(index, role);
    const int row = index.row();
    const qint64 id = table->rowId(row);
    if (id > 0) {
        const auto known = m_texts.constFind(id);
        if (known != m_texts.cend())
            return *known;
    }
    const auto value = [&](const char *name) {
        return table->rowValue(row, table->fieldByName(QLatin1String(name))->index());
    };
    const QString text = describe(value("SOPStepID").toInt(), value("SOPId").toInt(),
                                  value("StepDetail").toByteArray());
    if (id > 0)
        m_texts.insert(id, text);
    return text;
}

QString StepLookupModel::describe(int stepId, int sopId, const QByteArray &instruction)
{
    QString plain = kit::rtfPlainText(kit::RtfReader::read(instruction).document);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    plain = plain.replace(blanks, QStringLiteral(" ")).trimmed();
    if (plain.size() > InstructionLength)
        plain = plain.left(InstructionLength).trimmed() + QStringLiteral("...");
    QString text = QStringLiteral("Step %1 (SOP %2)").arg(stepId).arg(sopId);
    if (!plain.isEmpty())
        text += QStringLiteral(": ") + plain;
    return text;
}
