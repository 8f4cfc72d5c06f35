// Renders the questionnaire and its prompt into PNG files:
//     velmora_authoring_shots <folder>
// writes <folder>/questprompt.png and <folder>/questionnaire.png. The questionnaire shows an
// answered question of a fixture database built from the real schema.

#include <authoring/QuestPrompt.h>
#include <authoring/Questionnaire.h>
#include <data/SOPData.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>
#include <shell/Skin.h>

#include <FixtureDatabase.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

bool fillFixture()
{
    try {
        velmora::test::runStatements(
            TData::databaseFileName(),
            {QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired) "
                            "VALUES ('Cooling Potentially Hazardous Foods', 1, 0),"
                            " ('Date Marking', 2, 0)"),
             QStringLiteral(
                 "INSERT INTO Questions (SortOrder, Title, SOPId, Completed, Response, Question) "
                 "VALUES (1, 'Cooling of cooked foods', 1, 1, 1, '{\\rtf1\\ansi{\\fonttbl{\\f0 "
                 "Arial;}}\\f0\\fs20 Do you cook food and then cool it for later use, for "
                 "example soups, sauces, chili, cooked rice or meats prepared ahead of "
                 "service?\\par}'),"
                 " (2, 'Ready-to-eat foods kept for more than 24 hours', 2, 1, 0, "
                 "'{\\rtf1 Do you keep ready-to-eat foods for more than 24 hours?}')")});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

bool save(QWidget &window, const QString &path)
{
    window.show();
    QApplication::processEvents();
    const bool ok = window.grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_authoring_shots <folder>\n");
        return 2;
    }
    // As the program shows them.
    Skin::install();
    const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QDir().mkdir(QStringLiteral("Data"));
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    if (!fillFixture())
        return 1;
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;

    auto data = std::make_unique<TData>();
    Data = data.get();
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();

    bool ok = true;
    {
        TfrmQuestPrompt prompt;
        ok = save(prompt, out.filePath(QStringLiteral("questprompt.png"))) && ok;
    }
    {
        TfrmQuestionnaire questionnaire;
        ok = save(questionnaire, out.filePath(QStringLiteral("questionnaire.png"))) && ok;
        questionnaire.hide();
    }
    Data = nullptr;
    return ok ? 0 : 1;
}
