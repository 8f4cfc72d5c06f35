#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>

class QLabel;
class QMenu;
class QMainWindow;
class QMenuBar;
class QStatusBar;
class QTextDocument;
class QToolBar;

namespace kit {

class RichEdit;
class RulerBar;
class SpellChecker;

// The editor window of a RichEdit: a larger editor on a copy of the text with a menu, a tool
// bar, a format bar, a ruler and a status bar, printing and page set-up. "Save and Exit" accepts the
// window; Escape, "Exit" and the close box reject it. The opener decides what acceptance does.
class RichEditWindow : public QDialog
{
    Q_OBJECT

public:
    explicit RichEditWindow(QWidget *parent = nullptr);
    ~RichEditWindow() override;

    // Puts a copy of `source` into the window's editor.
    void load(const QTextDocument &source, bool readOnly, SpellChecker *checker,
              bool liveSpelling);

    RichEdit *editor() const { return m_editor; }
    QMenuBar *menuBar() const;
    QToolBar *toolBar() const { return m_toolBar; }
    QToolBar *formatBar() const { return m_formatBar; }
    RulerBar *ruler() const { return m_ruler; }
    QStatusBar *statusBar() const;
    QAction *action(const QString &objectName) const;
    // Puts a screen's own button into the tool bar, right of Undo and Redo.
    QAction *addToolBarWidget(QWidget *widget);

    // Offers Insert > Picture..., which puts a picture file into the text. Off unless the
    // opener asks for it.
    void setPictureInsertion(bool on);
    // Asks for a picture file and puts the picture in at the caret; false when nothing went in
    // (cancelled, not a picture, or a read-only text).
    bool insertPicture();
    // Pictures wider than this are scaled down to it: 6.5 inches, the text of a Letter page
    // with inch margins.
    static constexpr int MaxPictureWidth = 624;
    static constexpr const char *PictureFilter = "Picture Files|*.JPG; *.JPEG; *.PNG; *.BMP";

    bool isDocumentModified() const;
    // The least width at which the whole format bar shows, nothing of it behind its overflow
    // arrow; the window opens at least that wide, whatever size it was given.
    int fittingWidth() const;

    // The page chosen in the window's page set-up: paper, orientation and margins of every
    // print and PDF made from the window.
    QPageLayout pageLayout() const { return m_pageLayout; }
    void setPageLayout(const QPageLayout &layout);

    QPrinter *printer() { return &m_printer; }
    // Prints the text on the window's page, whatever page the printer had.
    void print(QPrinter *printer) const;
    void showPrintDialog();
    void showPageSetupDialog();

signals:
    void pageLayoutChosen(const QPageLayout &layout);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QString &caption, const QString &tip,
                        const QKeySequence &shortcut = {});
    void buildMenusAndBars();
    void buildFormatBar();
    void updateStatus();
    void updateFormatState();

    QMainWindow *m_main;
    RichEdit *m_editor;
    QToolBar *m_toolBar;
    QToolBar *m_formatBar;
    RulerBar *m_ruler = nullptr;
    QAction *m_afterRedo = nullptr;
    QMenu *m_insertMenu = nullptr;
    QLabel *m_position;
    QLabel *m_modified;
    QPrinter m_printer;
    QPageLayout m_pageLayout;
};

} // namespace kit
