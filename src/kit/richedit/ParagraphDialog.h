#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;

namespace kit {

// Indents (in inches), spacing (in points) and alignment of the selected paragraphs. The
// block format itself counts in document pixels, 96 to the inch.
class ParagraphDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ParagraphDialog(const QTextBlockFormat &format, QWidget *parent = nullptr);

    QTextBlockFormat blockFormat() const;

private:
    // mayHang: negative values allowed (the first line left of the paragraph's indent).
    QDoubleSpinBox *addSpin(const QString &name, double pixels, double perInch,
                            bool mayHang = false);
    static double pixels(const QDoubleSpinBox *spin);

    QComboBox *m_alignment;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_firstLine;
    QDoubleSpinBox *m_before;
    QDoubleSpinBox *m_after;
};

} // namespace kit
