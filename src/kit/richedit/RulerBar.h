#pragma once

#include <QWidget>

class QTextBlockFormat;
class QTextEdit;

namespace kit {

// The ruler above an editor: inches, and the current paragraph's first-line, left and right
// indents and tab stops as markers, where the text stands. Dragging a marker changes the selected paragraphs; a click
// on the ruler sets a tab stop, and a tab stop dragged off the ruler is cleared.
class RulerBar : public QWidget
{
    Q_OBJECT

public:
    explicit RulerBar(QTextEdit *editor, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Where a document position (in pixels from the text's left edge) is drawn, and back.
    int xFor(qreal position) const;
    qreal positionFor(int x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Marker { None, FirstLine, Left, Right, Tab };

    Marker markerAt(const QPoint &pos, int *tab) const;
    qreal textWidth() const;
    // Qt indents a paragraph by its block indent and its list's indent besides its margin.
    qreal extraIndent() const;
    // Qt counts a paragraph's tab stops from where its first line starts.
    qreal tabOrigin(const QTextBlockFormat &format) const;
    void dragTo(const QPoint &pos);
    void mergeFormat(const QTextBlockFormat &format);

    QTextEdit *m_editor;
    Marker m_drag = Marker::None;
    int m_tab = -1;
};

} // namespace kit
