#pragma once

#include <QHash>
#include <QIdentityProxyModel>

// What the step drop-downs of Copy Lists show for each step: its key (the one the copy uses),
// its SOP, and the start of its instruction as plain text, so that steps with the same order
// number in different SOPs can be told apart: "Step 57 (SOP 13): Mark the places where ...".
//
// Sits over a lookup drop-down's own model of a steps table (kit::LookupCombo), row for row, so
// a picked row is still the table's row.
class StepLookupModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    static constexpr int InstructionLength = 60;

    explicit StepLookupModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The text of one step; the instruction is RTF.
    static QString describe(int stepId, int sopId, const QByteArray &instruction);

private:
    // Plain texts by record, read once: a drop-down asks for its rows again and again.
    mutable QHash<qint64, QString> m_texts;
};
