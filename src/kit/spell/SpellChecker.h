#pragma once

#include "SpellIssue.h"
#include "SpellOptions.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class Hunspell;
class QTextEdit;
class QWidget;

namespace kit {

class SpellDialog;

// The program's spell checker: Hunspell's main dictionary plus the user's own files, which live
// in the user's configuration folder because the program folder may be read-only:
//   Spell.cfg               the options (INI)
//   <user>.dic              the custom dictionary, one word a line
//   <user>_sp.lrn           learned corrections: misspelled TAB replacement TAB count
//   <user>.acl              auto-corrections made while typing: misspelled TAB replacement
// The files are created on first use. "Ignore All" lasts as long as the checker object.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    explicit SpellChecker(QObject *parent = nullptr);
    SpellChecker(const QString &configFolder, const QString &dictionaryBase,
                 QObject *parent = nullptr);
    ~SpellChecker() override;

    static QString defaultConfigFolder();
    static QString defaultDictionaryBase();
    static QString userName();

    bool isValid() const;
    QString configFolder() const { return m_folder; }
    QString configPath() const;
    QString customDictionaryPath() const;
    QString learningFilePath() const;

    SpellOptions options() const { return m_options; }
    void setOptions(const SpellOptions &options);

    // Dictionary look-up of one word, ignoring the options except the accepted letter cases.
    bool isWordAccepted(const QString &word, bool sentenceStart = true) const;

    QList<SpellIssue> check(const QString &text, qsizetype from = 0) const;
    std::optional<SpellIssue> nextIssue(const QString &text, qsizetype from = 0) const;

    QStringList suggestions(const QString &word) const;
    QStringList suggestions(const SpellIssue &issue) const;

    void addWord(const QString &word);
    void removeWord(const QString &word);
    bool isCustomWord(const QString &word) const;
    QStringList customWords() const { return m_customWords; }

    void ignoreAll(const QString &word);
    void unignore(const QString &word);
    bool isIgnored(const QString &word) const;

    void learn(const QString &misspelled, const QString &replacement);
    QStringList learnedReplacements(const QString &misspelled) const;

    // A misspelling that live spelling replaces as soon as it is typed; also learned.
    void addAutoCorrection(const QString &misspelled, const QString &replacement);
    // The replacement of a misspelling; empty when there is none.
    QString autoCorrection(const QString &word) const { return m_autoCorrections.value(word); }
    QString autoCorrectionPath() const;

    // Both checks run the non-modal spell dialog and return when the user has ended the check
    // (they wait through ModalScreens, which tests script), with false when it was cancelled;
    // a check that ran to its end says so through Messages.
    // The string check writes the corrections into `text`; the editor check corrects the
    // control in place (one undo step per correction).
    bool checkString(QString &text, QWidget *parent = nullptr);
    bool checkEditor(QTextEdit *editor);

signals:
    void dictionaryChanged(); // words added, removed, ignored: live spellers re-check
    void optionsChanged();
    void dialogOpened(kit::SpellDialog *dialog);

private:
    bool runDialog(SpellDialog *dialog);
    bool hunspellAccepts(const QString &word) const;
    bool tokenAccepted(const QString &word, bool sentenceStart, bool followedByPeriod) const;
    std::string encode(const QString &word) const;
    QString decode(const std::string &word) const;
    void loadOptions();
    void saveOptions() const;
    void loadCustomWords();
    void loadLearning();
    void saveLearning() const;
    void loadAutoCorrections();

    QString m_folder;
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    SpellOptions m_options;
    QStringList m_customWords;
    QSet<QString> m_ignored;
    QHash<QString, QList<QPair<QString, int>>> m_learned;
    QHash<QString, QString> m_autoCorrections;
};

} // namespace kit
