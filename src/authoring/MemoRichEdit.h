#pragma once

#include <QPointer>
#include <QTextEdit>

namespace kit {
class DataSource;
class Field;
} // namespace kit

// A rich-text editor bound to an RTF memo field of a data source: it shows the current record's
// text, and a change the user makes puts the dataset into edit state (automatic edit) and writes
// the document back into the field as RTF. Posting is left to the dataset's owner.
class MemoRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit MemoRichEdit(QWidget *parent = nullptr);

    void bind(kit::DataSource *source, const QString &fieldName);
    kit::Field *field() const;

private:
    void load();
    void store();

    QPointer<kit::DataSource> m_source;
    QString m_fieldName;
    bool m_syncing = false;
};
