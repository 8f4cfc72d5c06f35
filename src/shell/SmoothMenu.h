#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

// The main window's menu bar: a row of items over a vertical gradient, each with a caption and a
// longer note beneath it. One item is the selected one; hovering lights an item up, a click (or
// Enter/Space on the focused bar, after Left/Right) selects it and reports itemClicked.
//
// The bar is at least 76 pixels high and grows with its fonts so that no note is ever cut.
class SmoothMenu : public QWidget
{
    Q_OBJECT

public:
    explicit SmoothMenu(QWidget *parent = nullptr);

    void addItem(const QString &caption, const QString &notes);
    int count() const { return int(m_items.size()); }
    QString caption(int index) const { return m_items.at(index).caption; }
    QString notes(int index) const { return m_items.at(index).notes; }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // The area of an item within the bar.
    QRect itemRect(int index) const;
    // Selects an item and reports it, as a click on it does.
    void clickItem(int index);

    QFont captionFont() const;
    QFont activeCaptionFont() const;
    QFont notesFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void itemClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Item
    {
        QString caption;
        QString notes;
    };

    static constexpr int MinimumHeight = 76;
    static constexpr int NotesLeft = 10;
    static constexpr int NotesTop = 20;

    int itemAt(const QPoint &pos) const;
    int heightFor(int width) const;
    QRect notesRect(const QRect &item) const;
    void updateHeight();

    QVector<Item> m_items;
    int m_selected = -1;
    int m_hovered = -1;
};
