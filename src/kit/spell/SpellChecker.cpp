/*
 * Wraps a Hunspell dictionary with per-user word lists, learned replacements, auto-corrections and
 * options, each kept as a file in one configuration folder. The constructor loads the main
 * dictionary only when both its files exist, creates the folder and the empty user files, then
 * reads options, custom words, learning and auto-corrections; custom words are added to the
 * Hunspell object, so it must exist first. check scans text with WordScanner, tracks the previous
 * word to report repetitions, and passes each word through tokenAccepted, which applies the option
 * rules before isWordAccepted and hunspellAccepts. Word-list and ignore changes emit
 * dictionaryChanged, option changes emit optionsChanged, and checkString and checkEditor both end
 * in runDialog.
 */
#include "SpellChecker.h"

#include "SpellDialog.h"
#include "StringSpellTarget.h"
#include "TextEditSpellTarget.h"
#include "WordScanner.h"
#include "kit/services/Messages.h"
#include "kit/services/ModalScreens.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTextStream>

#include <hunspell/hunspell.hxx>

#include <algorithm>

namespace kit {

namespace {

bool hasLetter(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

bool hasDigit(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

bool isUpcase(const QString &word)
{
    // hasLetter keeps letterless tokens such as "123" from counting as capitals, since they equal
    // their own upper case.
    return hasLetter(word) && word == word.toUpper();
}

// "THe", "MOnday": two leading capitals, then small letters only.
bool isDoubledCaps(const QString &word)
{
    // Three characters at least: "THe" gives rest "e" and is true, "THE" gives rest "E" that
    // differs from its lower case, and "TH1" gives a rest without letters.
    if (word.size() < 3 || !word.at(0).isUpper() || !word.at(1).isUpper())
        return false;
    const QString rest = word.mid(2);
    return hasLetter(rest) && rest == rest.toLower();
}

QString initialCaps(const QString &word)
{
    // "hELLO" becomes "Hello"; the empty check keeps the index access in range.
    QString lower = word.toLower();
    if (!lower.isEmpty())
        lower[0] = lower.at(0).toUpper();
    return lower;
}

QString normalised(QString word)
{
    // The typographic apostrophe becomes a plain one, so "don’t" and "don't" are the same word for
    // the dictionary, the custom list and the ignore list.
    return word.replace(QChar(0x2019), u'\'');
}

// The keys of the options in the configuration file.
constexpr std::pair<const char *, bool SpellOptions::*> optionKeys[] = {
    {"LiveSpelling", &SpellOptions::liveSpelling},
    {"IgnoreUpcase", &SpellOptions::ignoreUpcase},
    {"IgnoreNumbers", &SpellOptions::ignoreNumbers},
    {"ReportRepeated", &SpellOptions::reportRepeated},
    {"ReportDoubledCaps", &SpellOptions::reportDoubledCaps},
    {"IgnoreInternet", &SpellOptions::ignoreInternet},
    {"IgnoreAbbreviations", &SpellOptions::ignoreAbbreviations},
    {"AcceptCapitalised", &SpellOptions::acceptCapitalised},
};

void touch(const QString &path)
{
    QFile file(path);
    // Only a missing file is created, empty; an existing one keeps its content, and a failed open
    // is not reported.
    if (!file.exists())
        file.open(QIODevice::WriteOnly);
}

} // namespace

SpellChecker::SpellChecker(QObject *parent)
    : SpellChecker(defaultConfigFolder(), defaultDictionaryBase(), parent)
{
}

SpellChecker::SpellChecker(const QString &configFolder, const QString &dictionaryBase,
                           QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(configFolder))
{
    // When either file is missing m_hunspell stays null: isValid is false and hunspellAccepts
    // accepts every word.
    const QString aff = dictionaryBase + QStringLiteral(".aff");
    const QString dic = dictionaryBase + QStringLiteral(".dic");
    if (QFile::exists(aff) && QFile::exists(dic)) {
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                QFile::encodeName(dic).constData());
        // m_utf8 chooses the byte form for encode and decode; any encoding other than UTF-8 is
        // handled as Latin-1.
        m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding())
                     .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive)
                 == 0;
    }
    // The folder must exist before touch can create the user files in it.
    QDir().mkpath(m_folder);
    touch(customDictionaryPath());
    touch(learningFilePath());
    loadOptions();
    loadCustomWords();
    loadLearning();
    loadAutoCorrections();
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::defaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString SpellChecker::defaultDictionaryBase()
{
    return QStringLiteral("/usr/share/hunspell/en_US");
}

QString SpellChecker::userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    // Characters outside letters, digits, '_', '.' and '-' become '_', so "a b" gives "a_b" as a
    // file name part; an empty result falls back to "default".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("default") : name;
}

bool SpellChecker::isValid() const
{
    return m_hunspell != nullptr;
}

QString SpellChecker::configPath() const
{
    return m_folder + QStringLiteral("/Spell.cfg");
}

QString SpellChecker::customDictionaryPath() const
{
    return m_folder + u'/' + userName() + QStringLiteral(".dic");
}

QString SpellChecker::learningFilePath() const
{
    return m_folder + u'/' + userName() + QStringLiteral("_sp.lrn");
}

QString SpellChecker::autoCorrectionPath() const
{
    return m_folder + u'/' + userName() + QStringLiteral(".acl");
}

void SpellChecker::setOptions(const SpellOptions &options)
{
    // Equal options change nothing: no file write and no signal.
    if (options == m_options)
        return;
    m_options = options;
    saveOptions();
    emit optionsChanged();
}

std::string SpellChecker::encode(const QString &word) const
{
    // For a Latin-1 dictionary a character outside Latin-1 has no exact byte form.
    return m_utf8 ? word.toStdString() : word.toLatin1().toStdString();
}

QString SpellChecker::decode(const std::string &word) const
{
    return m_utf8 ? QString::fromStdString(word) : QString::fromLatin1(word);
}

bool SpellChecker::hunspellAccepts(const QString &word) const
{
    // Without a main dictionary every word would be wrong; accepting is the lesser harm.
    return !m_hunspell || m_hunspell->spell(encode(normalised(word)));
}

bool SpellChecker::isWordAccepted(const QString &word, bool sentenceStart) const
{
    // The ignore list comes first and matches the normalised form.
    if (m_ignored.contains(normalised(word)))
        return true;
    // With acceptCapitalised off, "The" has "the" in the dictionary, so it passes only as
    // sentenceStart and in initial caps; "tHe" fails everywhere. A word whose lower form is
    // unknown, like a proper name, falls through to the dictionary as written.
    if (!m_options.acceptCapitalised && word != word.toLower()) {
        const QString lower = word.toLower();
        // A small-letter word written with capitals: only as the first word of a sentence.
        if (hunspellAccepts(lower))
            return sentenceStart && word == initialCaps(word);
    }
    return hunspellAccepts(word);
}

bool SpellChecker::tokenAccepted(const QString &word, bool sentenceStart,
                                 bool followedByPeriod) const
{
    // A token without letters, such as "1984", is never reported.
    if (!hasLetter(word))
        return true;
    if (m_options.ignoreNumbers && hasDigit(word))
        return true;
    // The size test keeps single capitals such as "A" under the normal check.
    if (m_options.ignoreUpcase && word.size() > 1 && isUpcase(word))
        return true;
    // "THe" unknown to the dictionary: with reportDoubledCaps it fails; otherwise "The" is checked
    // as a sentence start, so it passes when "the" is known.
    if (isDoubledCaps(word) && !hunspellAccepts(word)) {
        if (m_options.reportDoubledCaps)
            return false;
        return isWordAccepted(initialCaps(word), true);
    }
    if (isWordAccepted(word, sentenceStart))
        return true;
    // "approx." is in the dictionary with its period; "HANDS." merely ends a sentence.
    return m_options.ignoreAbbreviations && followedByPeriod && !hunspellAccepts(word)
           && hunspellAccepts(word + u'.');
}

// Words before from are not reported but still become previous, so a repetition right at from is
// found; any non-word token resets previous, so "the. the" is not a repetition.
QList<SpellIssue> SpellChecker::check(const QString &text, qsizetype from) const
{
    QList<SpellIssue> issues;
    const WordScanner scanner(m_options.ignoreInternet, m_options.ignoreAbbreviations);
    QString previous;
    for (const WordScanner::Token &token : scanner.scan(text)) {
        if (token.kind != WordScanner::Token::Kind::Word) {
            previous.clear();
            continue;
        }
        const QString word = text.mid(token.position, token.length);
        if (token.position < from) {
            previous = word;
            continue;
        }
        SpellIssue issue{token.position, token.length, word, SpellIssue::Kind::Misspelled};
        // "The the" counts (case is ignored), "4x 4x" does not, and only blanks may lie between
        // the two.
        const bool repeated = m_options.reportRepeated && token.onlySpaceBefore
                              && hasLetter(word) && !hasDigit(word)
                              && word.compare(previous, Qt::CaseInsensitive) == 0;
        if (repeated) {
            // The gap belongs to the issue, so that deleting it leaves one blank.
            issue.kind = SpellIssue::Kind::Repeated;
            // For "the  the" with the second word at 5 and a gap of 2, the issue covers position
            // 3, length 5.
            issue.position -= token.gapBefore;
            issue.length += token.gapBefore;
            issues.append(issue);
        } else if (!tokenAccepted(word, token.sentenceStart, token.followedByPeriod)) {
            // Without reportDoubledCaps a doubled-caps word that fails is reported as an ordinary
            // misspelling.
            if (isDoubledCaps(word) && m_options.reportDoubledCaps)
                issue.kind = SpellIssue::Kind::DoubledCaps;
            issues.append(issue);
        }
        previous = word;
    }
    return issues;
}

std::optional<SpellIssue> SpellChecker::nextIssue(const QString &text, qsizetype from) const
{
    // The whole rest of the text is checked only to take its first issue.
    const QList<SpellIssue> issues = check(text, from);
    if (issues.isEmpty())
        return std::nullopt;
    return issues.first();
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    // Order: learned replacements (most chosen first), the initial-caps form, then Hunspell;
    // removeDuplicates keeps the first copy, and the word itself is never offered.
    QStringList result = learnedReplacements(word);
    if (isDoubledCaps(word))
        result.append(initialCaps(word));
    if (m_hunspell) {
        for (const std::string &s : m_hunspell->suggest(encode(normalised(word))))
            result.append(decode(s));
    }
    result.removeDuplicates();
    result.removeAll(word);
    return result;
}

QStringList SpellChecker::suggestions(const SpellIssue &issue) const
{
    if (issue.kind == SpellIssue::Kind::Repeated)
        return {QString()}; // the one suggestion is to delete it
    return suggestions(issue.word);
}

void SpellChecker::addWord(const QString &word)
{
    // Blank or already listed words are skipped; a word whose file append fails still holds for
    // the session, and the signal is emitted either way.
    const QString w = normalised(word.trimmed());
    if (w.isEmpty() || m_customWords.contains(w))
        return;
    m_customWords.append(w);
    if (m_hunspell)
        m_hunspell->add(encode(w));
    QFile file(customDictionaryPath());
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(w.toUtf8() + '\n');
    emit dictionaryChanged();
}

void SpellChecker::removeWord(const QString &word)
{
    const QString w = normalised(word.trimmed());
    if (!m_customWords.removeAll(w))
        return;
    if (m_hunspell)
        m_hunspell->remove(encode(w));
    // The list is rewritten whole through QSaveFile, so a failed write leaves the old file as it
    // was.
    QSaveFile file(customDictionaryPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (const QString &custom : std::as_const(m_customWords))
            file.write(custom.toUtf8() + '\n');
        file.commit();
    }
    emit dictionaryChanged();
}

bool SpellChecker::isCustomWord(const QString &word) const
{
    return m_customWords.contains(normalised(word));
}

// The ignore list lives only in memory; nothing of it is written to a file.
void SpellChecker::ignoreAll(const QString &word)
{
    const QString w = normalised(word);
    if (w.isEmpty() || m_ignored.contains(w))
        return;
    m_ignored.insert(w);
    emit dictionaryChanged();
}

void SpellChecker::unignore(const QString &word)
{
    if (m_ignored.remove(normalised(word)))
        emit dictionaryChanged();
}

bool SpellChecker::isIgnored(const QString &word) const
{
    return m_ignored.contains(normalised(word));
}

void SpellChecker::learn(const QString &misspelled, const QString &replacement)
{
    // Tabs are refused because the learning file separates its fields with tabs.
    if (misspelled.isEmpty() || replacement.isEmpty() || misspelled == replacement
        || misspelled.contains(u'\t') || replacement.contains(u'\t'))
        return;
    auto &choices = m_learned[misspelled];
    auto it = std::find_if(choices.begin(), choices.end(),
                           [&](const auto &c) { return c.first == replacement; });
    if (it == choices.end())
        choices.append({replacement, 1});
    else
        ++it->second;
    // The sort is stable, so among equal counts the earlier entry stays first: with a:2 and b:1,
    // learning b gives b:2 still after a.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    saveLearning();
}

QStringList SpellChecker::learnedReplacements(const QString &misspelled) const
{
    QStringList result;
    for (const auto &choice : m_learned.value(misspelled))
        result.append(choice.first);
    return result;
}

void SpellChecker::loadOptions()
{
    // fresh is taken before QSettings is opened, so a new file gets all defaults written; missing
    // keys read the SpellOptions defaults.
    const bool fresh = !QFile::exists(configPath());
    QSettings s(configPath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Options"));
    const SpellOptions defaults;
    for (const auto &[key, member] : optionKeys)
        m_options.*member = s.value(QLatin1String(key), defaults.*member).toBool();
    s.endGroup();
    if (fresh)
        saveOptions();
}

void SpellChecker::saveOptions() const
{
    QSettings s(configPath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Options"));
    for (const auto &[key, member] : optionKeys)
        s.setValue(QLatin1String(key), m_options.*member);
    s.endGroup();
    s.sync();
}

void SpellChecker::loadCustomWords()
{
    QFile file(customDictionaryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString word = normalised(in.readLine().trimmed());
        if (word.isEmpty() || m_customWords.contains(word))
            continue;
        m_customWords.append(word);
        if (m_hunspell)
            m_hunspell->add(encode(word));
    }
}

void SpellChecker::loadLearning()
{
    QFile file(learningFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(u'\t');
        // Lines without three fields or with empty words are skipped, an unreadable count becomes
        // 1, and repeated lines for one pair add separate entries without re-sorting.
        if (parts.size() == 3 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty())
            m_learned[parts.at(0)].append({parts.at(1), qMax(1, parts.at(2).toInt())});
    }
}

void SpellChecker::saveLearning() const
{
    QSaveFile file(learningFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (auto it = m_learned.cbegin(); it != m_learned.cend(); ++it) {
        for (const auto &choice : it.value())
            out << it.key() << u'\t' << choice.first << u'\t' << choice.second << u'\n';
    }
    out.flush();
    file.commit();
}

void SpellChecker::addAutoCorrection(const QString &misspelled, const QString &replacement)
{
    // Newlines are refused too, since each entry must stay on one line of the file.
    if (misspelled.isEmpty() || replacement.isEmpty() || misspelled == replacement
        || misspelled.contains(u'\t') || replacement.contains(u'\t')
        || misspelled.contains(u'\n') || replacement.contains(u'\n'))
        return;
    // Through learn the replacement also leads the suggestions; insert replaces an older
    // correction of the same word, and the whole file is rewritten.
    learn(misspelled, replacement);
    m_autoCorrections.insert(misspelled, replacement);
    QSaveFile file(autoCorrectionPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (auto it = m_autoCorrections.cbegin(); it != m_autoCorrections.cend(); ++it)
        out << it.key() << u'\t' << it.value() << u'\n';
    out.flush();
    file.commit();
}

void SpellChecker::loadAutoCorrections()
{
    QFile file(autoCorrectionPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(u'\t');
        // A later line for the same misspelling overrides an earlier one.
        if (parts.size() == 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty())
            m_autoCorrections.insert(parts.at(0), parts.at(1));
    }
}

bool SpellChecker::checkString(QString &text, QWidget *parent)
{
    // The dialog edits a copy that is always written back, so changes made before a cancel are
    // kept.
    QString work = text;
    const bool completed
        = runDialog(new SpellDialog(this, std::make_unique<StringSpellTarget>(&work), parent));
    text = work;
    return completed;
}

bool SpellChecker::checkEditor(QTextEdit *editor)
{
    return runDialog(
        new SpellDialog(this, std::make_unique<TextEditSpellTarget>(editor), editor));
}

bool SpellChecker::runDialog(SpellDialog *dialog)
{
    // On the heap: a parent that goes away during the check takes the dialog with it, and the
    // check then ends as cancelled.
    QPointer<SpellDialog> guard(dialog);
    if (dialog->start()) {
        emit dialogOpened(dialog);
        // The guard can be null when the dialog was destroyed during the signal.
        if (guard && !guard->isFinished())
            ModalScreens::instance().wait(*dialog);
        // Closed without ending the check (a script that left it open): the check is cancelled.
        if (guard && !guard->isFinished())
            guard->cancel();
    }
    // A dialog destroyed during the check counts as not completed; deleting a null guard does
    // nothing.
    const bool completed = guard && !guard->wasCancelled();
    delete guard.data();
    if (completed)
        Messages::instance().showMessage(QStringLiteral("The spelling check is complete."));
    return completed;
}

} // namespace kit
