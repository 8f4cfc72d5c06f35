#include "ParagraphDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace kit {

namespace {

constexpr double pixelsPerInch = 96.0;
constexpr double inches = 1.0;
constexpr double points = 72.0;

const std::pair<const char *, Qt::Alignment> alignments[] = {
    {"Left", Qt::AlignLeft},
    {"Center", Qt::AlignHCenter},
    {"Right", Qt::AlignRight},
    {"Justify", Qt::AlignJustify},
};

} // namespace

ParagraphDialog::ParagraphDialog(const QTextBlockFormat &format, QWidget *parent)
    : QDialog(parent)
    , m_alignment(new QComboBox(this))
    , m_left(addSpin(QStringLiteral("leftIndent"), format.leftMargin(), inches))
    , m_right(addSpin(QStringLiteral("rightIndent"), format.rightMargin(), inches))
    , m_firstLine(addSpin(QStringLiteral("firstLineIndent"), format.textIndent(), inches,
                          true))
    , m_before(addSpin(QStringLiteral("spaceBefore"), format.topMargin(), points))
    , m_after(addSpin(QStringLiteral("spaceAfter"), format.bottomMargin(), points))
{
    setWindowTitle(QStringLiteral("Paragraph"));
    m_alignment->setObjectName(QStringLiteral("alignment"));
    const Qt::Alignment current = format.alignment() & Qt::AlignHorizontal_Mask;
    for (const auto &[caption, value] : alignments) {
        m_alignment->addItem(QString::fromLatin1(caption), int(value));
        if ((value & current) == value && current != 0)
            m_alignment->setCurrentIndex(m_alignment->count() - 1);
    }
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Alignment:"), m_alignment);
    form->addRow(QStringLiteral("Left indent (in):"), m_left);
    form->addRow(QStringLiteral("Right indent (in):"), m_right);
    form->addRow(QStringLiteral("First line (in):"), m_firstLine);
    form->addRow(QStringLiteral("Space before (pt):"), m_before);
    form->addRow(QStringLiteral("Space after (pt):"), m_after);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QDoubleSpinBox *ParagraphDialog::addSpin(const QString &name, double pixels, double perInch,
                                         bool mayHang)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(name);
    // The range before the value: a hanging first line (negative) would be clamped to 0.
    spin->setRange(mayHang ? -10 * perInch : 0, 10 * perInch);
    spin->setDecimals(perInch == inches ? 2 : 1);
    spin->setSingleStep(perInch == inches ? 0.1 : 1);
    spin->setProperty("perInch", perInch);
    spin->setValue(pixels * perInch / pixelsPerInch);
    return spin;
}

double ParagraphDialog::pixels(const QDoubleSpinBox *spin)
{
    return spin->value() * pixelsPerInch / spin->property("perInch").toDouble();
}

QTextBlockFormat ParagraphDialog::blockFormat() const
{
    QTextBlockFormat format;
    format.setAlignment(Qt::Alignment(m_alignment->currentData().toInt()));
    format.setLeftMargin(pixels(m_left));
    format.setRightMargin(pixels(m_right));
    format.setTextIndent(pixels(m_firstLine));
    format.setTopMargin(pixels(m_before));
    format.setBottomMargin(pixels(m_after));
    return format;
}

} // namespace kit
