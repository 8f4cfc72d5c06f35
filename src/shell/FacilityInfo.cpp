/*
 * Edits the single facility record through edits bound to dsrFacility, a font list, a size edit
 * and a logo view. FormShow fills in the logo and picks the stored font. Save posts the record;
 * unless the font and size are known to be unchanged, it first rewrites each memo of the help,
 * step-result and food-code tables through refontTexts, in that order, and stops the chain when a
 * database refuses writing altogether. Cancel discards the pending record, while closing the
 * window any other way posts it.
 */
#include "FacilityInfo.h"

#include "AddressFields.h"

#include <data/SOPData.h>
#include <kit/db/DbError.h>
#include <kit/rtf/RtfText.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Messages.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/FontList.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>

#include <cmath>
#include <optional>

namespace {

// The size in whole points that a stored font size gives, a half going to the even neighbour;
// none for an empty size, which leaves each text its own sizes.
std::optional<int> wholePoints(const kit::Field &fontSize)
{
    // An empty size gives no points, so refont keeps each text's own sizes. Otherwise nearbyint
    // rounds in the default rounding mode: 10.5 gives 10, 11.5 gives 12 and 10.4 gives 10.
    if (fontSize.isNull())
        return std::nullopt;
    return int(std::nearbyint(fontSize.asFloat()));
}

} // namespace

TfrmFacilityInfo::TfrmFacilityInfo(QWidget *parent)
    : kit::Screen(parent)
{
    setObjectName(QStringLiteral("frmFacilityInfo"));
    setWindowTitle(QStringLiteral("Facility Information"));
    setFixedSize(kit::clientSizeOf(QSize(605, 479)));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    setHelpContext(HelpContext);

    // Created in the design's tab order; the logo's buttons come last.
    const AddressFields fields(this, Data->dsrFacility, font());
    // All of these edits take the window's own font, and Qt's default tab order follows the order
    // in which they are created here.
    fldName = fields.edit("fldName", QStringLiteral("FacilityName"), 35, 28, 406);
    fldAddress = fields.edit("fldAddress", QStringLiteral("Address"), 35, 72, 406);
    fldAddress2 = fields.edit("fldAddress2", QStringLiteral("Address2"), 35, 119, 406);
    std::tie(fldCity, fldState, fldZip) = fields.cityRow({35, 172});
    std::tie(fldPhone, fldFax, fldCounty) = fields.phoneRow({35, 221});
    fldWebSite = fields.edit("fldWebSite", QStringLiteral("WebSite"), 86, 261, 407);
    fldTypeofFacility
        = fields.edit("fldTypeofFacility", QStringLiteral("FacilityType"), 125, 301, 368);

    imgLoaded = kit::placed(new kit::PictureView(this), "imgLoaded", {473, 49, 102, 87});
    imgLoaded->setFit(kit::PictureView::Fit::Proportional);
    imgLoaded->setCursor(Qt::ArrowCursor);

    fldFontType = new kit::FontList(this);
    fldFontType->setObjectName(QStringLiteral("fldFontType"));
    // The list's height is its own. The selection made below is only a starting point; FormShow
    // replaces it with a stored font when there is one.
    fldFontType->setGeometry(130, 340, 186, fldFontType->sizeHint().height());
    // Where Arial itself is not installed, the family that the system shows for it.
    if (!fldFontType->selectByName(QStringLiteral("Arial")))
        fldFontType->selectByName(QFontInfo(QFont(QStringLiteral("Arial"))).family());

    fldFontSize = new kit::DbNumericEdit(this);
    fldFontSize->setObjectName(QStringLiteral("fldFontSize"));
    // Sizes outside 6 to 30 points cannot be entered. The bound FontSize field is what refontTexts
    // rounds to whole points.
    fldFontSize->setRange(6, 30);
    fldFontSize->bind(Data->dsrFacility, QStringLiteral("FontSize"));
    fldFontSize->setGeometry(394, 338, 48, fldFontSize->sizeHint().height());

    btnClose = kit::placedButton(
        this, "btnClose", QStringLiteral("Cancel && Close"), {50, 390, 106, 25});
    btnSave
        = kit::placedButton(this, "btnSave", QStringLiteral("Save && Close"), {420, 390, 106, 25});
    btnClearImage = kit::placedButton(
        this, "btnClearImage", QStringLiteral("Clear Image"), {473, 145, 102, 25});
    btnLoadImage
        = kit::placedButton(this, "btnLoadImage", QStringLiteral("Load Image"), {473, 19, 102, 25});

    kit::captionAbove(fldName, QStringLiteral("Name"));
    kit::captionAbove(fldAddress, QStringLiteral("Address"));
    kit::captionAbove(fldAddress2, QStringLiteral("Address"));
    kit::captionAbove(fldCity, QStringLiteral("City"));
    kit::captionAbove(fldState, QStringLiteral("State"));
    kit::captionAbove(fldZip, QStringLiteral("Zip"));
    kit::captionAbove(fldPhone, QStringLiteral("Phone"));
    kit::captionAbove(fldFax, QStringLiteral("Fax"));
    kit::captionAbove(fldCounty, QStringLiteral("County"));
    kit::captionBeside(fldWebSite, QStringLiteral("Email"), 35);
    kit::captionBeside(fldTypeofFacility, QStringLiteral("Facility Type"), 35);
    kit::captionBeside(fldFontType, QStringLiteral("Default Font"), 35);
    kit::captionBeside(fldFontSize, QStringLiteral("Font Size"), 333);

    // The Save button carries the Accepted result. Its click handler only stores the record and
    // texts.
    setModalResult(btnSave, QDialog::Accepted);
    onClicked(btnSave, [this] { btnSaveClick(); });
    // Cancel is the null result, so the button closes the window itself, also after an error.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        kit::guarded([this] { btnCloseClick(); });
        reject();
    });
    onClicked(btnLoadImage, [this] { btnLoadImageClick(); });
    onClicked(btnClearImage, [this] { btnClearImageClick(); });
}

TfrmFacilityInfo::~TfrmFacilityInfo() = default;

void TfrmFacilityInfo::FormShow()
{
    kit::Table *facility = Data->tblFacility;
    kit::PictureFields::show(*imgLoaded, *facility->fieldByName(QStringLiteral("FacilityLogo")));
    // A blank SystemFont leaves the list's current selection as it stands, so a facility that
    // never chose a font sees Arial or the family shown in its place.
    const QString systemFont = facility->fieldByName(QStringLiteral("SystemFont"))->asString();
    if (!systemFont.trimmed().isEmpty())
        fldFontType->selectByName(systemFont);
}

// Stores the facility record. It first re-fonts the stored texts, unless the chosen font and size
// match what the record already held.
void TfrmFacilityInfo::btnSaveClick()
{
    // What is typed into the focused edit belongs to the save.
    if (auto *edit = qobject_cast<kit::DbLineEdit *>(focusWidget()))
        edit->updateRecord();

    kit::Table *facility = Data->tblFacility;
    kit::Field *systemFont = facility->fieldByName(QStringLiteral("SystemFont"));
    kit::Field *fontSize = facility->fieldByName(QStringLiteral("FontSize"));
    const QString chosen = fldFontType->selectedName();

    // The texts are left alone only when the record is already in Edit, the chosen font equals the
    // stored one and the size equals its value from before the edit. For example, the same font
    // with the size changed from 12 to 14 re-fonts. An untouched record in Browse also re-fonts,
    // because the state check fails.
    const QVariant previousSize = fontSize->oldValue();
    const bool unchanged = systemFont->asString() == chosen
                           && facility->state() == kit::DatasetState::Edit
                           && !previousSize.isNull()
                           && fontSize->asFloat() == previousSize.toDouble();
    if (!unchanged) {
        // Each text is posted on its own; over a large catalogue that takes a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor however the block is left, including by an exception.
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // refontTexts reads SystemFont from the facility record. The record must therefore be in
        // Edit with the chosen name set before the first table is converted.
        if (facility->state() == kit::DatasetState::Browse)
            facility->edit();
        systemFont->setAsString(chosen);
        // Each table is done only after the one before it returned true. A read-only database
        // stops the chain at the help topics' first refused text, so step results and food-code
        // texts are then left as they were.
        if (refontTexts(Data->tblHelpFile, QStringLiteral("HelpTopic"),
                        QStringLiteral("An Error Has Occured Saving Help Topic."))
            && refontTexts(Data->tblSOPData, QStringLiteral("Result"),
                           QStringLiteral("An Error Has Occured Saving SOP Data Topic."))) {
            refontTexts(Data->tblFoodCode, QStringLiteral("PrintVerbiage"),
                        QStringLiteral("An Error Has Occured Saving Food Data Topic."));
        }
    }

    // A failed post cancels the whole edit, font choice included. Texts already re-fonted keep
    // their new form, because each was posted on its own.
    if (facility->state() != kit::DatasetState::Browse) {
        try {
            facility->post();
        } catch (const std::exception &) {
            kit::Messages::instance().showMessage(
                QStringLiteral("An Error Has Occured Saving Facility Information."));
            facility->cancel();
        }
    }
}

bool TfrmFacilityInfo::refontTexts(kit::Table *table, const QString &memoField,
                                   const QString &failure)
{
    kit::Table *facility = Data->tblFacility;
    const QString face = facility->fieldByName(QStringLiteral("SystemFont"))->asString();
    const std::optional<int> points =
        wholePoints(*facility->fieldByName(QStringLiteral("FontSize")));

    // cancelRange and first make the loop visit every record of the table, not only those of a
    // range set earlier. Afterwards the table is left at its end.
    table->cancelRange();
    table->first();
    kit::Field *memo = table->fieldByName(memoField);
    while (!table->eof()) {
        bool damaged = false;
        // An empty memo is skipped without calling refont. The stored bytes go in, and the result
        // is written back as Latin-1 text.
        const QByteArray converted = memo->asString().isEmpty()
                                         ? QByteArray()
                                         : kit::refont(memo->asBytes(), face, points, &damaged);
        // A text that could not be read whole keeps its stored form: written back, it would
        // lose what could not be read.
        if (!converted.isEmpty() && !damaged) {
            table->edit();
            memo->setAsString(QString::fromLatin1(converted));
            try {
                table->post();
            } catch (const kit::DbError &error) {
                // Each text that fails is reported with the table's own message and the loop moves
                // on. Only a read-only error ends it early, returning false.
                kit::Messages::instance().showMessage(failure);
                // A database that cannot be written at all would refuse every text after this
                // one, each with a message of its own: the re-font ends here.
                if (error.isReadOnly())
                    return false;
            } catch (const std::exception &) {
                kit::Messages::instance().showMessage(failure);
            }
        }
        table->next();
    }
    return true;
}

// Runs before reject, so the pending edit is cancelled before FormClose, which would otherwise
// post it.
void TfrmFacilityInfo::btnCloseClick()
{
    // Without a database there is nothing to discard.
    if (Data->tblFacility->isEditing())
        Data->tblFacility->cancel();
}

// Every way of closing except Cancel arrives here with any pending edit still open, and that edit
// is posted.
void TfrmFacilityInfo::FormClose()
{
    // A closed table (no database) has nothing pending, and must not keep the window open.
    kit::Table *facility = Data->tblFacility;
    if (facility->isEditing())
        facility->post();
}

void TfrmFacilityInfo::btnLoadImageClick()
{
    kit::Field *logo = Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"));
    // The picture is read into imgLoaded and the FacilityLogo field together. The field's change
    // is stored with the rest of the record.
    kit::PictureFields::loadFromFile(*imgLoaded, *logo, Data->AppPath, this);
}

void TfrmFacilityInfo::btnClearImageClick()
{
    // After confirmation the record is put in Edit and the logo field is emptied. Save or any
    // close except Cancel stores the empty logo. After Cancel, the next showing brings back the
    // stored picture.
    if (!kit::Messages::instance().confirm(QStringLiteral("Clear Image?")))
        return;
    kit::Table *facility = Data->tblFacility;
    if (facility->state() == kit::DatasetState::Browse)
        facility->edit();
    facility->fieldByName(QStringLiteral("FacilityLogo"))->clear();
    imgLoaded->blank();
}
