#include "ParagraphDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace kit {

namespace {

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
    , m_left(addSpin(QStringLiteral("leftIndent"), format.leftMargin()))
    , m_right(addSpin(QStringLiteral("rightIndent"), format.rightMargin()))
    , m_firstLine(addSpin(QStringLiteral("firstLineIndent"), format.textIndent()))
    , m_before(addSpin(QStringLiteral("spaceBefore"), format.topMargin()))
    , m_after(addSpin(QStringLiteral("spaceAfter"), format.bottomMargin()))
{
    setWindowTitle(QStringLiteral("Paragraph"));
    m_alignment->setObjectName(QStringLiteral("alignment"));
    const Qt::Alignment current = format.alignment() & Qt::AlignHorizontal_Mask;
    for (const auto &[caption, value] : alignments) {
        m_alignment->addItem(QString::fromLatin1(caption), int(value));
        if ((value & current) == value && current != 0)
            m_alignment->setCurrentIndex(m_alignment->count() - 1);
    }
    m_firstLine->setMinimum(-720);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Alignment:"), m_alignment);
    form->addRow(QStringLiteral("Left indent (pt):"), m_left);
    form->addRow(QStringLiteral("Right indent (pt):"), m_right);
    form->addRow(QStringLiteral("First line (pt):"), m_firstLine);
    form->addRow(QStringLiteral("Space before (pt):"), m_before);
    form->addRow(QStringLiteral("Space after (pt):"), m_after);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QDoubleSpinBox *ParagraphDialog::addSpin(const QString &name, double value)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(0, 720);
    spin->setDecimals(1);
    spin->setValue(value);
    return spin;
}

QTextBlockFormat ParagraphDialog::blockFormat() const
{
    QTextBlockFormat format;
    format.setAlignment(Qt::Alignment(m_alignment->currentData().toInt()));
    format.setLeftMargin(m_left->value());
    format.setRightMargin(m_right->value());
    format.setTextIndent(m_firstLine->value());
    format.setTopMargin(m_before->value());
    format.setBottomMargin(m_after->value());
    return format;
}

} // namespace kit
