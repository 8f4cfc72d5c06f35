#include "RichEdit.h"

#include "FindReplaceDialog.h"
#include "ParagraphDialog.h"
#include "RichEditWindow.h"
#include "TabsDialog.h"
#include "kit/rtf/RtfHangingTab.h"
#include "kit/rtf/RtfPictureCoding.h"
#include "kit/rtf/RtfPictureHandler.h"
#include "kit/rtf/RtfTextDocument.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"
#include "kit/widgets/PictureView.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QFontDialog>
#include <QMenu>
#include <QMetaEnum>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace kit {

RichEdit::RichEdit(QWidget *parent)
    : QTextEdit(parent)
    , m_windowCaption(QStringLiteral("Edit Rich Text"))
{
    setAcceptRichText(true);
    RtfPictureHandler::install(document());
    // Tab goes on to the next control, so a form can be worked without a mouse and Tab never
    // lands in a text the user only reads; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    createActions();
    connect(this, &QTextEdit::selectionChanged, this, &RichEdit::updateActions);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::updateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &RichEdit::updateActions);
}

RichEdit::~RichEdit() = default;

QByteArray RichEdit::rtf() const
{
    return documentToRtf(*document());
}

bool RichEdit::setRtf(const QByteArray &rtf)
{
    // Loading is no step of the user's: with it on the undo stack, Undo would empty the editor.
    document()->setUndoRedoEnabled(false);
    const bool intact = rtfToDocument(rtf, document());
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    // A text is read from its beginning: the caret the load left at its end would scroll the
    // editor there as soon as it is shown.
    setTextCursor(QTextCursor(document()));
    return intact;
}

namespace {

// More than any picture a text could hold; a larger file is left to Qt.
constexpr qint64 mostPictureBytes = 256 * 1024 * 1024;

// The bytes a picture's name gives: a local file's or a data: link's.
QByteArray pictureBytes(const QUrl &name)
{
    if (name.isLocalFile()) {
        QFile file(name.toLocalFile());
        if (file.size() > mostPictureBytes || !file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QString path = name.path();
        const qsizetype comma = path.indexOf(u',');
        if (comma < 0 || !path.left(comma).endsWith(QLatin1String(";base64")))
            return QByteArray();
        return QByteArray::fromBase64(path.mid(comma + 1).toLatin1());
    }
    return QByteArray();
}

QSize pictureSize(const QVariant &picture)
{
    if (picture.userType() == QMetaType::QByteArray) {
        QBuffer buffer;
        buffer.setData(picture.toByteArray());
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).size();
    }
    return qvariant_cast<QImage>(picture).size();
}

} // namespace

QVariant RichEdit::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const QByteArray stored = RtfPictureCoding::stored(pictureBytes(name),
                                                           PictureView::MaxPictureSide);
        if (!stored.isEmpty()) {
            // Found first from now on; Qt keeps only the pixels of what it loads itself.
            document()->addResource(type, name, stored);
            return stored;
        }
    }
    return QTextEdit::loadResource(type, name);
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    const int from = textCursor().selectionStart();
    QTextEdit::insertFromMimeData(source);
    fitPictures(from, textCursor().position());
}

void RichEdit::fitPictures(int from, int to)
{
    std::vector<std::pair<int, QTextImageFormat>> fitted;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < from || fragment.position() >= to
                || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat f = fragment.charFormat().toImageFormat();
            if (f.hasProperty(QTextFormat::ImageWidth) || f.hasProperty(QTextFormat::ImageHeight))
                continue;
            const QSize size = pictureSize(
                document()->resource(QTextDocument::ImageResource, QUrl(f.name())));
            if (size.isEmpty() || size.width() <= RichEditWindow::MaxPictureWidth)
                continue;
            f.setWidth(RichEditWindow::MaxPictureWidth);
            f.setHeight(double(RichEditWindow::MaxPictureWidth) * size.height() / size.width());
            for (int i = 0; i < fragment.length(); ++i)
                fitted.emplace_back(fragment.position() + i, f);
        }
    }
    if (fitted.empty())
        return;
    // Part of the paste: one Undo takes both back.
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    for (const auto &[position, format] : fitted) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

void RichEdit::setSpellChecker(SpellChecker *checker)
{
    if (checker == m_checker)
        return;
    delete m_live;
    m_live = nullptr;
    m_checker = checker;
    if (m_checker) {
        m_live = new LiveSpelling(m_checker, this);
        m_live->setEnabled(m_liveEnabled);
    }
    updateActions();
}

void RichEdit::setLiveSpellingEnabled(bool enabled)
{
    m_liveEnabled = enabled;
    if (m_live)
        m_live->setEnabled(enabled);
}

QAction *RichEdit::addAction(MenuAction action, const QString &caption,
                             std::function<void()> slot)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(QMetaEnum::fromType<MenuAction>().valueToKey(
        int(action))));
    connect(a, &QAction::triggered, this, [slot = std::move(slot)] { slot(); });
    m_actions.insert(action, a);
    m_menuOrder.append(action);
    return a;
}

void RichEdit::createActions()
{
    addAction(MenuAction::EditorWindow, QStringLiteral("Edit Window..."),
              [this] { openEditorWindow(); });
    addAction(MenuAction::Cut, QStringLiteral("Cut"), [this] { cut(); });
    addAction(MenuAction::Copy, QStringLiteral("Copy"), [this] { copy(); });
    addAction(MenuAction::Paste, QStringLiteral("Paste"), [this] { paste(); });
    addAction(MenuAction::Font, QStringLiteral("Font..."), [this] { showFontDialog(); });
    addAction(MenuAction::Bullet, QStringLiteral("Bullet"), [this] { toggleBullet(); })
        ->setCheckable(true);
    addAction(MenuAction::Paragraph, QStringLiteral("Paragraph..."),
              [this] { showParagraphDialog(); });
    addAction(MenuAction::Tabs, QStringLiteral("Tabs..."), [this] { showTabsDialog(); });
    addAction(MenuAction::Find, QStringLiteral("Find..."), [this] { showFindDialog(false); });
    addAction(MenuAction::Replace, QStringLiteral("Replace..."),
              [this] { showFindDialog(true); });
    addAction(MenuAction::SpellCheck, QStringLiteral("Spell Check..."), [this] {
        // Queued: the check runs its own loop, which must not start inside the menu's.
        QMetaObject::invokeMethod(this, &RichEdit::checkSpelling, Qt::QueuedConnection);
    });
    updateActions();
}

void RichEdit::updateActions()
{
    const bool writable = !isReadOnly();
    const bool selection = textCursor().hasSelection();
    m_actions[MenuAction::Cut]->setEnabled(writable && selection);
    m_actions[MenuAction::Copy]->setEnabled(selection);
    m_actions[MenuAction::Paste]->setEnabled(writable && canPaste());
    for (MenuAction a : {MenuAction::Font, MenuAction::Bullet, MenuAction::Paragraph,
                         MenuAction::Tabs, MenuAction::Replace})
        m_actions[a]->setEnabled(writable);
    m_actions[MenuAction::SpellCheck]->setEnabled(writable && m_checker);
    m_actions[MenuAction::Bullet]->setChecked(textCursor().currentList() != nullptr);
}

QMenu *RichEdit::createContextMenu(const QPoint &viewportPos)
{
    if (m_live) {
        const int position = cursorForPosition(viewportPos).position();
        if (QMenu *menu = m_live->createMenu(position, this))
            return menu;
    }
    updateActions();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("richEditMenu"));
    for (MenuAction a : std::as_const(m_menuOrder)) {
        if (a == MenuAction::Cut || a == MenuAction::Font || a == MenuAction::Find
            || a == MenuAction::SpellCheck)
            menu->addSeparator();
        menu->addAction(m_actions.value(a));
    }
    return menu;
}

void RichEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        updateActions();
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    if (tabChangesFocus() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // A Tab that found no control to go to is not typed either.
        if (event->modifiers() != Qt::ControlModifier || event->key() != Qt::Key_Tab
            || isReadOnly()) {
            event->ignore();
            return;
        }
        textCursor().insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    if (!isReadOnly()) {
        const QTextCharFormat now = currentCharFormat();
        QTextCharFormat change;
        if (event->matches(QKeySequence::Bold))
            change.setFontWeight(now.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        else if (event->matches(QKeySequence::Italic))
            change.setFontItalic(!now.fontItalic());
        else if (event->matches(QKeySequence::Underline))
            change.setFontUnderline(!now.fontUnderline());
        if (change.propertyCount() > 0) {
            mergeCurrentCharFormat(change);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(viewport()->mapFromGlobal(event->globalPos()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

RichEditWindow *RichEdit::openEditorWindow()
{
    auto *window = new RichEditWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(m_windowCaption);
    if (m_windowSize.isValid())
        window->resize(m_windowSize);
    window->load(*document(), isReadOnly(), m_checker, m_liveEnabled);
    window->setPictureInsertion(m_windowPictures);
    window->setPageLayout(m_windowPage);
    connect(window, &RichEditWindow::pageLayoutChosen, this,
            [this](const QPageLayout &page) { m_windowPage = page; });
    // The places the user told live spelling to ignore go into the window's copy and, with
    // the edited text, back.
    LiveSpelling *windowLive = window->editor()->liveSpelling();
    if (m_live && windowLive)
        windowLive->addIgnoredRanges(m_live->ignoredRanges());
    connect(window, &QDialog::accepted, this, [this, window] {
        const LiveSpelling *live = window->editor()->liveSpelling();
        const auto ignored = live ? live->ignoredRanges() : QList<LiveSpelling::IgnoredRange>();
        if (window->isDocumentModified())
            acceptEditedDocument(*window->editor()->document());
        if (m_live)
            m_live->addIgnoredRanges(ignored);
    });
    emit editorWindowOpened(window);
    window->open();
    return window;
}

void RichEdit::acceptEditedDocument(const QTextDocument &edited)
{
    // A picture put into the window lives among the window's resources; the text taken over
    // names it, so the picture comes along.
    for (QTextBlock block = edited.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            const QVariant picture = edited.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                document()->addResource(QTextDocument::ImageResource, name, picture);
        }
    }
    // One edit block, so that the editor's undo takes the whole window's work back.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertFragment(QTextDocumentFragment(&edited));
    cursor.endEditBlock();
    document()->setModified(true);
}

void RichEdit::toggleBullet()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        // Take the paragraphs out of the list and give them back their normal indent.
        for (QTextBlock b = document()->findBlock(cursor.selectionStart());
             b.isValid() && b.position() <= cursor.selectionEnd(); b = b.next()) {
            list->remove(b);
            QTextCursor c(b);
            QTextBlockFormat f = c.blockFormat();
            f.setIndent(0);
            c.setBlockFormat(f);
        }
    } else {
        // A list item's first line starts with its label, hanging in front of the text: a
        // first-line indent of the paragraph's own is not kept in a stored list, so it goes.
        QTextBlockFormat flush;
        flush.setTextIndent(0);
        cursor.mergeBlockFormat(flush);
        cursor.createList(QTextListFormat::ListDisc);
    }
    settleHangingTabs(cursor);
    cursor.endEditBlock();
    updateActions();
}

void RichEdit::showFontDialog()
{
    auto *dialog = new QFontDialog(currentFont(), this);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont &font) {
        QTextCharFormat format;
        format.setFont(font);
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::WordUnderCursor);
        cursor.mergeCharFormat(format);
        mergeCurrentCharFormat(format);
    });
    dialog->open();
}

void RichEdit::showParagraphDialog()
{
    auto *dialog = new ParagraphDialog(textCursor().blockFormat(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { mergeParagraphFormat(textCursor(), dialog->blockFormat()); });
    dialog->open();
}

void RichEdit::showTabsDialog()
{
    auto *dialog = new TabsDialog(textCursor().blockFormat().tabPositions(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        QTextBlockFormat format;
        format.setTabPositions(dialog->tabPositions());
        mergeParagraphFormat(textCursor(), format);
    });
    dialog->open();
}

void RichEdit::showFindDialog(bool replace)
{
    auto *dialog = findChild<FindReplaceDialog *>();
    if (!dialog) {
        dialog = new FindReplaceDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->setReplaceMode(replace && !isReadOnly());
    dialog->show();
    dialog->raise();
}

bool RichEdit::checkSpelling()
{
    if (!m_checker || isReadOnly())
        return false;
    return m_checker->checkEditor(this);
}

} // namespace kit
