#pragma once

#include "FieldLink.h"

#include <QCheckBox>

namespace kit {

// A check box bound to a Boolean field: ticked for true, clear for false or empty. A click
// calls Edit on the dataset (an empty one inserts) and writes the new state to the field.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    FieldLink *link() const { return m_link; }

    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

protected:
    void nextCheckState() override;

private:
    void showValue();

    FieldLink *m_link;
    bool m_readOnly = false;
};

} // namespace kit
