#include "LinkLabel.h"

#include "kit/services/ErrorGuard.h"
#include "kit/services/Shell.h"

#include <QMouseEvent>
#include <QRegularExpression>

namespace kit {

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    updateColour();
}

QUrl LinkLabel::addressOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(t);
    QUrl url;
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s != u"http" && s != u"https" && s != u"mailto")
            return QUrl();
        url = QUrl(t, QUrl::TolerantMode);
    } else if (t.contains(u'@') && !t.contains(u'/')) {
        url = QUrl(QStringLiteral("mailto:") + t, QUrl::TolerantMode);
    } else {
        url = QUrl(QStringLiteral("http://") + t, QUrl::TolerantMode);
    }
    return url.isValid() ? url : QUrl();
}

void LinkLabel::setFollowed(bool followed)
{
    m_followed = followed;
    updateColour();
}

void LinkLabel::updateColour()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               m_followed ? QColor(128, 0, 128) : QPalette().color(QPalette::Highlight));
    setPalette(p);
}

bool LinkLabel::follow()
{
    const QUrl url = addressOf(text());
    if (!url.isValid())
        return false;
    guarded([&] { Shell::instance().open(url); });
    setFollowed(true);
    Q_EMIT followed(url);
    return true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        follow();
    QLabel::mouseReleaseEvent(event);
}

} // namespace kit
