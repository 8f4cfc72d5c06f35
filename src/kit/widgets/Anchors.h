#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace kit {

// Keeps the controls of a sizeable screen where the design puts them as the window grows or
// shrinks: each anchored control keeps its distance to the sides it is anchored to. A control
// anchored left and right stretches with the width, one anchored right only moves with the
// right edge; likewise top and bottom. Controls not added stay where they were placed.
//
// Add the controls after they have their design geometry and the screen its design size:
//
//     m_anchors.add(grdSOPList, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
//     m_anchors.add(btnModify, Anchors::Top | Anchors::Right);
class Anchors : public QObject
{
    Q_OBJECT

public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Sides, Side)

    // Watches container's resizes; container is the screen, or a page, at its design size.
    explicit Anchors(QWidget *container);

    void add(QWidget *control, Sides sides);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchor
    {
        QPointer<QWidget> control;
        QRect design;
        Sides sides;
    };

    void apply(const QSize &size);

    QWidget *m_container;
    QSize m_designSize;
    QList<Anchor> m_anchors;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::Sides)

} // namespace kit
