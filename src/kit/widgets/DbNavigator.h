#pragma once

#include "RecordIdentity.h"
#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace kit {

class DataSource;


// A navigator bar over a data source: buttons that move, edit and post its dataset, each
// enabled by the dataset's state. A screen shows any subset of the fourteen buttons. The page
// buttons move 10 rows; Delete asks "Delete record?" first and then calls the delete handler
// (the dataset layer has no delete of its own); a held move button repeats after 500 ms, then
// every 100 ms.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button {
        First,
        PriorPage,
        Prior,
        Next,
        NextPage,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        SaveBookmark,
        RestoreBookmark,
        ButtonCount
    };

    static constexpr int PageSize = 10;

    explicit DbNavigator(QWidget *parent = nullptr);

    void bind(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    Dataset *dataset() const;

    // The buttons shown, in their fixed order; all fourteen by default.
    void setVisibleButtons(const QList<Button> &buttons);
    QToolButton *button(Button which) const { return m_buttons[which]; }
    static QString hint(Button which);
    static QString suffix(Button which);

    void setDeleteHandler(std::function<void(Dataset &)> handler) { m_delete = std::move(handler); }

    // What a click on a button does (also for buttons not shown).
    void click(Button which);
    void updateButtons();

protected:
    void changeEvent(QEvent *event) override;

private:
    void act(Button which);

    QToolButton *m_buttons[ButtonCount] = {};
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    std::function<void(Dataset &)> m_delete;
    qint64 m_bookmark = RecordIdentity::None;
};

} // namespace kit
