#pragma once

#include <QLabel>
#include <QUrl>

namespace kit {

// A label that shows a web or mail address as a link. A click hands the address to the
// desktop's default action (kit::Shell) and draws the link as followed, in purple. A blank text
// opens nothing. Only http, https and mailto addresses are opened; a bare "www.example.gov"
// opens as http, a bare "name@example.gov" as mailto.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // The address a text opens; an invalid QUrl for a blank text or another scheme.
    static QUrl addressOf(const QString &text);

    bool isFollowed() const { return m_followed; }
    void setFollowed(bool followed);

    // What a click does; returns whether an address was handed to the desktop.
    bool follow();

Q_SIGNALS:
    void followed(const QUrl &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateColour();

    bool m_followed = false;
};

} // namespace kit
