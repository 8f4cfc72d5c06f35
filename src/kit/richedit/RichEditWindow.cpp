/*
 * Hosts a second RichEdit inside a QMainWindow embedded in the dialog, adding a menu bar, a tool
 * bar, a format bar, a ruler and a status bar around it. The constructor builds these widgets;
 * buildMenusAndBars and buildFormatBar then create the window's own actions and reuse the editor's
 * menuAction ones. Caret and text changes drive updateStatus and updateFormatState, which keep the
 * status labels and format controls in step with the text. load() puts a clone of a document into
 * the editor, so all editing happens on that copy; Save and Exit accepts the dialog and Exit
 * rejects it. Printing and page setup share m_pageLayout, which print() applies to the printer and
 * to a cloned document laid out at the page's size.
 */
#include "RichEditWindow.h"

#include "PageSetupDialog.h"
#include "RichEdit.h"
#include "RulerBar.h"
#include "kit/rtf/RtfPictureCoding.h"
#include "kit/rtf/RtfPictureHandler.h"
#include "kit/services/FileDialogs.h"
#include "kit/services/Messages.h"

#include <QActionGroup>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace kit {

// Every widget hangs under the dialog, mostly through m_main, so Qt deletes them with it; the
// ruler is made in the body because it needs the editor to exist.
RichEditWindow::RichEditWindow(QWidget *parent)
    : QDialog(parent)
    , m_main(new QMainWindow(this))
    , m_editor(new RichEdit(m_main))
    , m_toolBar(new QToolBar(QStringLiteral("Tool Bar"), m_main))
    , m_formatBar(new QToolBar(QStringLiteral("Format Bar"), m_main))
    , m_position(new QLabel(m_main))
    , m_modified(new QLabel(m_main))
{
    setSizeGripEnabled(true);
    resize(640, 480);
    // Qt::Widget turns the QMainWindow into a plain child widget laid out inside the dialog,
    // instead of a top-level window of its own.
    m_main->setWindowFlags(Qt::Widget);
    auto *central = new QWidget(m_main);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_ruler = new RulerBar(m_editor, central);
    column->addWidget(m_ruler);
    column->addWidget(m_editor);
    m_main->setCentralWidget(central);
    m_editor->setObjectName(QStringLiteral("editor"));
    // The window is for writing: its text takes Tab as a character.
    m_editor->setTabChangesFocus(false);
    // The editor in this window must not offer to open yet another editor window on itself.
    m_editor->menuAction(RichEdit::MenuAction::EditorWindow)->setVisible(false);
    // These object names are what action() and findChild look up later.
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_modified->setObjectName(QStringLiteral("modifiedIndicator"));
    m_formatBar->setObjectName(QStringLiteral("formatBar"));
    m_main->addToolBar(m_toolBar);
    // The break puts the format bar on its own row below the tool bar.
    m_main->addToolBarBreak();
    m_main->addToolBar(m_formatBar);
    m_main->statusBar()->addWidget(m_position, 1);
    m_main->statusBar()->addPermanentWidget(m_modified);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);
    buildMenusAndBars();
    buildFormatBar();
    // Connected only after both bars exist, because updateFormatState dereferences the format
    // actions it finds by name without checking for null.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichEditWindow::updateStatus);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this,
            &RichEditWindow::updateFormatState);
    connect(m_editor, &QTextEdit::textChanged, this, &RichEditWindow::updateStatus);
    updateStatus();
    // Starts from the printer's default page, so printing and page setup have a layout even if
    // setPageLayout is never called.
    m_pageLayout = m_printer.pageLayout();
}

// The format bar's size hint is the width at which all its controls show without overflow.
int RichEditWindow::fittingWidth() const
{
    return m_formatBar->sizeHint().width();
}

void RichEditWindow::showEvent(QShowEvent *event)
{
    // Only once shown are the bar's buttons sized in the style they are drawn in.
    if (!event->spontaneous() && width() < fittingWidth())
        resize(fittingWidth(), height());
    QDialog::showEvent(event);
}

RichEditWindow::~RichEditWindow() = default;

QMenuBar *RichEditWindow::menuBar() const
{
    return m_main->menuBar();
}

QStatusBar *RichEditWindow::statusBar() const
{
    return m_main->statusBar();
}

// findChild searches recursively, so this also finds actions parented to menus, such as
// "showRuler"; it returns the first match, or nullptr when none has the name.
QAction *RichEditWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// Parented to the dialog so action() can find it by name; the tip doubles as the status-bar text
// shown on hover.
QAction *RichEditWindow::makeAction(const QString &name, const QString &caption,
                                    const QString &tip, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(tip);
    a->setStatusTip(tip);
    a->setShortcut(shortcut);
    return a;
}

void RichEditWindow::buildMenusAndBars()
{
    using MA = RichEdit::MenuAction;
    QAction *save = makeAction(QStringLiteral("saveAndExit"), QStringLiteral("&Save and Exit"),
                               QStringLiteral("Keep the changes and close the window"),
                               QKeySequence::Save);
    // Save and Exit only accepts the dialog; handing the edited text on is left to whoever handles
    // acceptance.
    connect(save, &QAction::triggered, this, &QDialog::accept);
    QAction *print = makeAction(QStringLiteral("print"), QStringLiteral("&Print..."),
                                QStringLiteral("Print the text"), QKeySequence::Print);
    connect(print, &QAction::triggered, this, &RichEditWindow::showPrintDialog);
    QAction *setup = makeAction(QStringLiteral("pageSetup"), QStringLiteral("Page Set&up..."),
                                QStringLiteral("Paper, orientation and margins"));
    connect(setup, &QAction::triggered, this, &RichEditWindow::showPageSetupDialog);
    QAction *exit = makeAction(QStringLiteral("exit"), QStringLiteral("E&xit"),
                               QStringLiteral("Close the window without keeping the changes"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    QAction *undo = makeAction(QStringLiteral("undo"), QStringLiteral("&Undo"),
                               QStringLiteral("Undo the last change"), QKeySequence::Undo);
    connect(undo, &QAction::triggered, m_editor, &QTextEdit::undo);
    // Undo and Redo follow the editor's availability signals; these fire only on changes, hence
    // the explicit disabling below.
    connect(m_editor, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
    QAction *redo = makeAction(QStringLiteral("redo"), QStringLiteral("&Redo"),
                               QStringLiteral("Redo the change undone last"), QKeySequence::Redo);
    connect(redo, &QAction::triggered, m_editor, &QTextEdit::redo);
    connect(m_editor, &QTextEdit::redoAvailable, redo, &QAction::setEnabled);
    undo->setEnabled(false);
    redo->setEnabled(false);
    QAction *selectAll = makeAction(QStringLiteral("selectAll"), QStringLiteral("Select &All"),
                                    QStringLiteral("Select the whole text"),
                                    QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, m_editor, &QTextEdit::selectAll);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({save, print, setup});
    file->addSeparator();
    file->addAction(exit);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({m_editor->menuAction(MA::Cut), m_editor->menuAction(MA::Copy),
                      m_editor->menuAction(MA::Paste), selectAll});
    edit->addSeparator();
    edit->addActions({m_editor->menuAction(MA::Find), m_editor->menuAction(MA::Replace)});
    QAction *picture = makeAction(QStringLiteral("insertPicture"), QStringLiteral("&Picture..."),
                                  QStringLiteral("Put a picture file into the text"));
    // The lambda drops insertPicture's bool result, which a menu trigger has no use for.
    connect(picture, &QAction::triggered, this, [this] { insertPicture(); });
    m_insertMenu = menuBar()->addMenu(QStringLiteral("&Insert"));
    m_insertMenu->addAction(picture);
    // Hidden until setPictureInsertion(true), so by default the window offers no picture
    // insertion.
    m_insertMenu->menuAction()->setVisible(false);
    QMenu *format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    format->addActions({m_editor->menuAction(MA::Font), m_editor->menuAction(MA::Paragraph),
                        m_editor->menuAction(MA::Tabs), m_editor->menuAction(MA::Bullet)});
    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(m_toolBar->toggleViewAction());
    view->addAction(m_formatBar->toggleViewAction());
    QAction *ruler = view->addAction(QStringLiteral("&Ruler"));
    ruler->setObjectName(QStringLiteral("showRuler"));
    ruler->setCheckable(true);
    ruler->setChecked(true);
    connect(ruler, &QAction::toggled, m_ruler, &QWidget::setVisible);
    QAction *status = view->addAction(QStringLiteral("&Status Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addAction(m_editor->menuAction(MA::SpellCheck));

    m_toolBar->addActions({save, print});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_editor->menuAction(MA::Cut), m_editor->menuAction(MA::Copy),
                           m_editor->menuAction(MA::Paste)});
    m_toolBar->addSeparator();
    m_toolBar->addActions({undo, redo});
    // This separator is the anchor for addToolBarWidget, which puts extra widgets between Redo and
    // Find.
    m_afterRedo = m_toolBar->addSeparator();
    m_toolBar->addActions({m_editor->menuAction(MA::Find), m_editor->menuAction(MA::SpellCheck)});
}

void RichEditWindow::buildFormatBar()
{
    auto *fontName = new QFontComboBox(m_formatBar);
    fontName->setObjectName(QStringLiteral("fontName"));
    fontName->setToolTip(QStringLiteral("Font"));
    // As wide as a usual family name, not as the longest one installed.
    fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName->setMinimumContentsLength(14);
    m_formatBar->addWidget(fontName);
    // Only the family is merged, so size, weight and the other attributes of the selection or
    // caret format stay as they were.
    connect(fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        m_editor->mergeCurrentCharFormat(f);
    });
    auto *fontSize = new QComboBox(m_formatBar);
    fontSize->setObjectName(QStringLiteral("fontSize"));
    fontSize->setToolTip(QStringLiteral("Font size"));
    fontSize->setEditable(true);
    for (int size : QFontDatabase::standardSizes())
        fontSize->addItem(QString::number(size));
    m_formatBar->addWidget(fontSize);
    connect(fontSize, &QComboBox::textActivated, this, [this](const QString &text) {
        const double size = text.toDouble();
        if (size <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size);
        m_editor->mergeCurrentCharFormat(f);
    });
    // Makes a checkable format action; apply fills an empty format for the on or off state, and
    // only that attribute is merged into the selection or caret format.
    const auto toggle = [this](const QString &name, const QString &caption,
                               const QKeySequence &key, auto apply) {
        QAction *a = makeAction(name, caption, caption, key);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, apply](bool on) {
            QTextCharFormat f;
            apply(f, on);
            m_editor->mergeCurrentCharFormat(f);
        });
        m_formatBar->addAction(a);
    };
    toggle(QStringLiteral("bold"), QStringLiteral("Bold"), QKeySequence::Bold,
           [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    toggle(QStringLiteral("italic"), QStringLiteral("Italic"), QKeySequence::Italic,
           [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    toggle(QStringLiteral("underline"), QStringLiteral("Underline"), QKeySequence::Underline,
           [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
    QAction *color = makeAction(QStringLiteral("color"), QStringLiteral("Color..."),
                                QStringLiteral("Text colour"));
    connect(color, &QAction::triggered, this, [this] {
        // Opened window-modal with open(), so this returns at once; colorSelected fires only when
        // the user accepts, and the dialog deletes itself on close.
        auto *dialog = new QColorDialog(m_editor->textColor(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        connect(dialog, &QColorDialog::colorSelected, m_editor, &QTextEdit::setTextColor);
        dialog->open();
    });
    m_formatBar->addAction(color);
    m_formatBar->addSeparator();
    // A QActionGroup is exclusive by default, so at most one alignment stays checked.
    auto *alignment = new QActionGroup(this);
    // AlignAbsolute keeps Left and Right on that side of the page even in right-to-left text.
    const std::pair<const char *, Qt::Alignment> aligns[] = {
        {"alignLeft", Qt::AlignLeft | Qt::AlignAbsolute}, {"alignCenter", Qt::AlignHCenter},
        {"alignRight", Qt::AlignRight | Qt::AlignAbsolute}, {"alignJustify", Qt::AlignJustify}};
    // Indexed in parallel with aligns, so both arrays must keep the same length and order.
    const char *captions[] = {"Align Left", "Center", "Align Right", "Justify"};
    for (size_t i = 0; i < std::size(aligns); ++i) {
        QAction *a = makeAction(QString::fromLatin1(aligns[i].first),
                                QString::fromLatin1(captions[i]),
                                QString::fromLatin1(captions[i]));
        a->setCheckable(true);
        // The alignment is kept as the action's data, for updateFormatState to compare with the
        // paragraph's.
        a->setData(int(aligns[i].second));
        alignment->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, al = aligns[i].second] { m_editor->setAlignment(al); });
    }
    m_formatBar->addActions(alignment->actions());
    m_formatBar->addSeparator();
    m_formatBar->addAction(m_editor->menuAction(RichEdit::MenuAction::Bullet));
}

QAction *RichEditWindow::addToolBarWidget(QWidget *widget)
{
    // insertWidget places the widget before the anchor, that is after Undo and Redo.
    return m_toolBar->insertWidget(m_afterRedo, widget);
}

void RichEditWindow::load(const QTextDocument &source, bool readOnly, SpellChecker *checker,
                          bool liveSpelling)
{
    // The clone is parented to the editor so it is deleted with it; the source document is never
    // changed.
    QTextDocument *copy = source.clone(m_editor);
    // The copy is made by an insertion that Undo would take back, emptying the window.
    copy->clearUndoRedoStacks();
    copy->setModified(false);
    m_editor->setDocument(copy);
    RtfPictureHandler::install(copy);
    // The editor gives a new document's caret its own default font; a fresh caret takes the
    // format of the text where it stands, for the format bar and for what is typed.
    m_editor->setTextCursor(QTextCursor(copy));
    // Set by hand because the stacks were just cleared, so both start disabled.
    action(QStringLiteral("undo"))->setEnabled(copy->isUndoAvailable());
    action(QStringLiteral("redo"))->setEnabled(copy->isRedoAvailable());
    m_editor->setReadOnly(readOnly);
    action(QStringLiteral("insertPicture"))->setEnabled(!readOnly);
    m_editor->setLiveSpellingEnabled(liveSpelling);
    m_editor->setSpellChecker(checker);
    // The Modified label follows the copy's modified flag, including when Undo returns to the
    // loaded state.
    connect(copy, &QTextDocument::modificationChanged, this, &RichEditWindow::updateStatus);
    updateStatus();
    updateFormatState();
}

void RichEditWindow::setPictureInsertion(bool on)
{
    m_insertMenu->menuAction()->setVisible(on);
}

bool RichEditWindow::insertPicture()
{
    // Returns false when read-only, when the file dialog gives no path, or when the file cannot be
    // read as a picture; true once a picture is inserted.
    if (m_editor->isReadOnly())
        return false;
    const QString path = FileDialogs::instance().openFile(this, QString::fromLatin1(PictureFilter));
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways is inserted upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        Messages::instance().showMessage(
            QStringLiteral("The file \"%1\" is not a picture that can be read. Nothing was "
                           "inserted.")
                .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Kept as the bytes the text is saved with: a JPEG or PNG file that is used as it is keeps
    // its own bytes; any other picture is encoded as a photograph or as a drawing.
    QByteArray bytes;
    // scaledToWidth keeps the aspect ratio, so a picture twice MaxPictureWidth wide is halved on
    // both sides; bytes stay empty and the scaled image is encoded below.
    if (image.width() > MaxPictureWidth) {
        image = image.scaledToWidth(MaxPictureWidth, Qt::SmoothTransformation);
    } else if (reader.transformation() == QImageIOHandler::TransformationNone) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!RtfPictureCoding::formatOf(bytes))
            bytes.clear();
    }
    if (bytes.isEmpty())
        bytes = RtfPictureCoding::encode(image).data;
    // Named by the SHA-1 of its bytes, so inserting the same picture twice stores one resource
    // under one name.
    const QString name = QStringLiteral("picture-%1")
                             .arg(QString::fromLatin1(
                                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
                                     .toHex()));
    m_editor->document()->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    QTextImageFormat format;
    format.setName(name);
    // The size is the image's pixel size after any scaling.
    format.setWidth(image.width());
    format.setHeight(image.height());
    m_editor->textCursor().insertImage(format);
    return true;
}

bool RichEditWindow::isDocumentModified() const
{
    // True only after edits made since load, which reset the flag on the copy.
    return m_editor->document()->isModified();
}

void RichEditWindow::setPageLayout(const QPageLayout &layout)
{
    // An invalid layout is ignored, keeping the previous one on both the window and the printer.
    if (!layout.isValid())
        return;
    m_pageLayout = layout;
    m_printer.setPageLayout(layout);
}

void RichEditWindow::print(QPrinter *printer) const
{
    // The window's page layout is put on the printer before printing, so pages follow the page
    // set-up.
    printer->setPageLayout(m_pageLayout);
    // QTextDocument::print adds 2 cm of its own to the margins of a document without a page
    // size. A copy laid out on the printer's page keeps the margins that were chosen.
    const std::unique_ptr<QTextDocument> copy(m_editor->document()->clone());
    // Laying the copy out on the printer measures fonts and pictures at the printer's resolution.
    copy->documentLayout()->setPaintDevice(printer);
    RtfPictureHandler::install(copy.get());
    // A root frame margin of zero leaves the page layout's margins as the only ones.
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(0);
    copy->rootFrame()->setFrameFormat(root);
    // The paint rect is the page less its margins: an A4 page with 20 mm margins at 600 dpi gives
    // 170 mm, about 4016 pixels, of text width.
    copy->setPageSize(m_pageLayout.paintRectPixels(printer->resolution()).size());
    copy->print(printer);
}

void RichEditWindow::showPrintDialog()
{
    // Primed with the window's layout so the print dialog shows the current page.
    m_printer.setPageLayout(m_pageLayout);
    auto *dialog = new QPrintDialog(&m_printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The QPrinter* overload of accepted fires only when the user confirms printing.
    connect(dialog, qOverload<QPrinter *>(&QPrintDialog::accepted), this,
            [this](QPrinter *printer) { print(printer); });
    dialog->open();
}

void RichEditWindow::showPageSetupDialog()
{
    auto *dialog = new PageSetupDialog(m_pageLayout, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // If the chosen layout is invalid, setPageLayout keeps the old one and that is what the
        // signal carries.
        setPageLayout(dialog->pageLayout());
        emit pageLayoutChosen(m_pageLayout);
    });
    dialog->open();
}

void RichEditWindow::updateStatus()
{
    const QTextCursor cursor = m_editor->textCursor();
    m_position->setText(QStringLiteral("Line %1, Col %2")
                            .arg(cursor.blockNumber() + 1)
                            .arg(cursor.positionInBlock() + 1));
    m_modified->setText(isDocumentModified() ? QStringLiteral("Modified") : QString());
}

void RichEditWindow::updateFormatState()
{
    const QTextCharFormat f = m_editor->currentCharFormat();
    const QFont font = f.font();
    if (auto *name = findChild<QFontComboBox *>(QStringLiteral("fontName"))) {
        // Blocking the combo's signals keeps setCurrentFont from firing currentFontChanged, whose
        // handler would merge the family back into the text.
        const QSignalBlocker block(name);
        name->setCurrentFont(font);
    }
    if (auto *size = findChild<QComboBox *>(QStringLiteral("fontSize"))) {
        const QSignalBlocker block(size);
        size->setEditText(QString::number(font.pointSizeF()));
    }
    // Weights at Bold or heavier check the button; DemiBold does not.
    action(QStringLiteral("bold"))->setChecked(f.fontWeight() >= QFont::Bold);
    action(QStringLiteral("italic"))->setChecked(f.fontItalic());
    action(QStringLiteral("underline"))->setChecked(f.fontUnderline());
    const Qt::Alignment current = m_editor->alignment();
    for (const char *name : {"alignLeft", "alignCenter", "alignRight", "alignJustify"}) {
        QAction *a = action(QString::fromLatin1(name));
        // Only horizontal bits are compared, so vertical flags are ignored; setChecked emits
        // toggled but not triggered, so this never reapplies an alignment.
        a->setChecked((Qt::Alignment(a->data().toInt()) & Qt::AlignHorizontal_Mask)
                      == (current & Qt::AlignHorizontal_Mask));
    }
}

} // namespace kit
