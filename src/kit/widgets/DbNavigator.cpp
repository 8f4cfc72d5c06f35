#include "DbNavigator.h"

#include "kit/db/Dataset.h" // DataSource.h needs the complete class
#include "kit/db/DataSource.h"
#include "kit/services/ErrorGuard.h"
#include "kit/services/Messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace kit {

namespace {

QStyle::StandardPixmap iconOf(DbNavigator::Button b)
{
    switch (b) {
    case DbNavigator::First: return QStyle::SP_MediaSkipBackward;
    case DbNavigator::PriorPage: return QStyle::SP_MediaSeekBackward;
    case DbNavigator::Prior: return QStyle::SP_ArrowLeft;
    case DbNavigator::Next: return QStyle::SP_ArrowRight;
    case DbNavigator::NextPage: return QStyle::SP_MediaSeekForward;
    case DbNavigator::Last: return QStyle::SP_MediaSkipForward;
    case DbNavigator::Insert: return QStyle::SP_FileDialogNewFolder;
    case DbNavigator::Delete: return QStyle::SP_TrashIcon;
    case DbNavigator::Edit: return QStyle::SP_FileDialogDetailedView;
    case DbNavigator::Post: return QStyle::SP_DialogApplyButton;
    case DbNavigator::Cancel: return QStyle::SP_DialogCancelButton;
    case DbNavigator::Refresh: return QStyle::SP_BrowserReload;
    case DbNavigator::SaveBookmark: return QStyle::SP_DialogSaveButton;
    case DbNavigator::RestoreBookmark: return QStyle::SP_ArrowBack;
    case DbNavigator::ButtonCount: break;
    }
    return QStyle::SP_CustomBase;
}

bool isMove(DbNavigator::Button b)
{
    return b <= DbNavigator::Last;
}

} // namespace

QString DbNavigator::hint(Button which)
{
    switch (which) {
    case First: return QStringLiteral("Move to first record");
    case PriorPage: return QStringLiteral("Move backward 10 records");
    case Prior: return QStringLiteral("Move to prior record");
    case Next: return QStringLiteral("Move to next record");
    case NextPage: return QStringLiteral("Move forward 10 records");
    case Last: return QStringLiteral("Move to last record");
    case Insert: return QStringLiteral("Insert new record");
    case Delete: return QStringLiteral("Delete current record");
    case Edit: return QStringLiteral("Edit current record");
    case Post: return QStringLiteral("Post changes of current record");
    case Cancel: return QStringLiteral("Cancel changes made to current record");
    case Refresh: return QStringLiteral("Refresh the contents of the dataset");
    case SaveBookmark: return QStringLiteral("Bookmark current record");
    case RestoreBookmark: return QStringLiteral("Go back to saved bookmark");
    case ButtonCount: break;
    }
    return QString();
}

QString DbNavigator::suffix(Button which)
{
    static const char *const names[ButtonCount] = {
        "First", "PriorPage", "Prior", "Next", "NextPage", "Last", "Insert",
        "Delete", "Edit", "Post", "Cancel", "Refresh", "SaveBookmark", "RestoreBookmark"};
    return which < ButtonCount ? QString::fromLatin1(names[which]) : QString();
}

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        const auto b = Button(i);
        auto *button = new QToolButton(this);
        button->setObjectName(suffix(b));
        button->setToolTip(hint(b));
        button->setIcon(style()->standardIcon(iconOf(b)));
        button->setFixedSize(25, 25);
        button->setFocusPolicy(Qt::NoFocus);
        if (isMove(b)) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(500);
            button->setAutoRepeatInterval(100);
        }
        connect(button, &QToolButton::clicked, this, [this, b] { click(b); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    updateButtons();
}

void DbNavigator::bind(DataSource *source)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    m_bookmark = RecordIdentity::None;
    if (source) {
        m_connections << connect(source, &DataSource::recordChanged, this,
                                 &DbNavigator::updateButtons)
                      << connect(source, &DataSource::stateChanged, this,
                                 &DbNavigator::updateButtons)
                      << connect(source, &DataSource::datasetChanged, this,
                                 &DbNavigator::updateButtons);
    }
    updateButtons();
}

Dataset *DbNavigator::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

void DbNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setVisible(buttons.contains(Button(i)));
}

void DbNavigator::updateButtons()
{
    const Dataset *ds = dataset();
    const bool active = isEnabled() && ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool modify = active && ds->canModify();
    const bool up = active && !ds->bof();
    const bool down = active && !ds->eof();
    const bool enabled[ButtonCount] = {
        up, up, up, down, down, down,
        modify,
        modify && bool(m_delete) && ds->rowCount() > 0,
        modify && !editing,
        modify && editing,
        modify && editing,
        active,
        active && ds->rowCount() > 0,
        active && m_bookmark != RecordIdentity::None,
    };
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

void DbNavigator::click(Button which)
{
    guarded([&] { act(which); });
    updateButtons();
}

void DbNavigator::act(Button which)
{
    Dataset *ds = dataset();
    if (!ds || !ds->isActive())
        return;
    switch (which) {
    case First: ds->first(); break;
    case PriorPage: ds->moveBy(-PageSize); break;
    case Prior: ds->prior(); break;
    case Next: ds->next(); break;
    case NextPage: ds->moveBy(PageSize); break;
    case Last: ds->last(); break;
    case Insert: ds->insert(); break;
    case Delete:
        if (!m_delete || ds->rowCount() == 0)
            return;
        if (Messages::instance().confirm(QStringLiteral("Delete record?")))
            m_delete(*ds);
        break;
    case Edit: ds->edit(); break;
    case Post: ds->post(); break;
    case Cancel: ds->cancel(); break;
    case Refresh: ds->refresh(); break;
    case SaveBookmark: m_bookmark = RecordIdentity::ofCurrent(*ds); break;
    case RestoreBookmark: {
        const int row = RecordIdentity::rowOf(*ds, m_bookmark);
        if (row >= 0)
            ds->setCurrentRow(row);
        break;
    }
    case ButtonCount: break;
    }
}

void DbNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
}

} // namespace kit
