#pragma once

#include <QHash>
#include <QPageLayout>
#include <QPointer>
#include <QTextEdit>

#include <functional>

class QMenu;

namespace kit {

class LiveSpelling;
class RichEditWindow;
class SpellChecker;

// The program's rich-text editor: a QTextEdit that reads and writes RTF, with a right-button
// menu (editor window, cut, copy, paste, font, bullet, paragraph, tabs, find, replace, spell
// check), an editor window, and live spelling once a checker is set.
//
// Every dialog it opens is window-modal through open(), never exec(): the call returns at once
// and the dialog acts when the user closes it, so screens and tests alike can drive it. The spell
// check is the exception: checkSpelling() returns only when the user has ended the check, and
// waits for that through ModalScreens, so that tests script it like any other modal screen.
class RichEdit : public QTextEdit
{
    Q_OBJECT

public:
    enum class MenuAction {
        EditorWindow, Cut, Copy, Paste, Font, Bullet, Paragraph, Tabs, Find, Replace, SpellCheck
    };
    Q_ENUM(MenuAction)

    explicit RichEdit(QWidget *parent = nullptr);
    ~RichEdit() override;

    QByteArray rtf() const;
    // False when the RTF was damaged; the editor then shows what could be read.
    bool setRtf(const QByteArray &rtf);

    void setSpellChecker(SpellChecker *checker);
    SpellChecker *spellChecker() const { return m_checker; }
    LiveSpelling *liveSpelling() const { return m_live; }
    void setLiveSpellingEnabled(bool enabled);
    bool isLiveSpellingEnabled() const { return m_liveEnabled; }

    QString editorWindowCaption() const { return m_windowCaption; }
    void setEditorWindowCaption(const QString &caption) { m_windowCaption = caption; }
    QSize editorWindowSize() const { return m_windowSize; }
    void setEditorWindowSize(const QSize &size) { m_windowSize = size; }
    // Whether the editor window offers Insert > Picture...
    bool editorWindowInsertsPictures() const { return m_windowPictures; }
    void setEditorWindowInsertsPictures(bool on) { m_windowPictures = on; }
    // The page last chosen in an editor window's page set-up; the next window starts with it.
    QPageLayout editorWindowPage() const { return m_windowPage; }

    QAction *menuAction(MenuAction action) const { return m_actions.value(action); }
    // The right-button menu for a point of the viewport: the live speller's over an underlined
    // word, the editor's own elsewhere. The caller owns it.
    QMenu *createContextMenu(const QPoint &viewportPos);

    // Opens the editor window on a copy of the text. OK after a change hands the edited copy
    // to acceptEditedDocument(); any other close changes nothing.
    RichEditWindow *openEditorWindow();

    // A picture a pasted text names (a local file, a data: link) is kept as its own JPEG or
    // PNG bytes, as the pictures of a stored text are, so that the text is stored with them
    // and not with its pixels; a picture longer than PictureView::MaxPictureSide on a side is
    // scaled down to it.
    QVariant loadResource(int type, const QUrl &name) override;

    void toggleBullet();
    void showFontDialog();
    void showParagraphDialog();
    void showTabsDialog();
    void showFindDialog(bool replace);
    bool checkSpelling();

signals:
    void editorWindowOpened(kit::RichEditWindow *window);

protected:
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and underline, as in the editor window;
    // Ctrl+Tab types a tab where Tab moves to the next control.
    void keyPressEvent(QKeyEvent *event) override;
    // Takes the text of an editor window closed with OK after a change.
    virtual void acceptEditedDocument(const QTextDocument &edited);
    // A pasted picture without a size of its own that is wider than the text of a page is
    // shown at the text's width (RichEditWindow::MaxPictureWidth), keeping its pixels.
    void insertFromMimeData(const QMimeData *source) override;

private:
    void fitPictures(int from, int to);
    void createActions();
    void updateActions();
    QAction *addAction(MenuAction action, const QString &caption, std::function<void()> slot);

    QHash<MenuAction, QAction *> m_actions;
    QList<MenuAction> m_menuOrder;
    SpellChecker *m_checker = nullptr;
    LiveSpelling *m_live = nullptr;
    bool m_liveEnabled = true;
    QString m_windowCaption;
    QSize m_windowSize;
    bool m_windowPictures = false;
    QPageLayout m_windowPage;
};

} // namespace kit
