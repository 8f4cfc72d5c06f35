// velmora-report: writes the printed SOP or food-code document of one SOP of a database as PDF,
// exactly as the program builds it, for checks and benchmarks.

#include <authoring/SOPReport.h>
#include <data/SOPData.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>
#include <reference/FoodCodeReport.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

constexpr int exitOk = 0;
constexpr int exitData = 1;
constexpr int exitUsage = 2;

int usage()
{
    std::fputs("usage: velmora-report sop --data FILE --sop ID --pdf OUT\n"
               "       velmora-report foodcode --data FILE --sop ID --pdf OUT\n"
               "Writes the SOP document (as \"Print SOP\" builds it) or the food-code document\n"
               "of SOP ID of the Velmora database FILE as PDF into OUT. FILE is only read.\n"
               "Exit status: 0 written, 1 FILE is no Velmora database or has no SOP ID,\n"
               "2 usage error or OUT cannot be written.\n",
               stderr);
    return exitUsage;
}

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "velmora-report: %s\n", qPrintable(message));
    return status;
}

struct Options
{
    QString command;
    QString data;
    int sop = 0;
    QString pdf;
};

std::optional<Options> parse(const QStringList &args)
{
    if (args.size() != 7)
        return std::nullopt;
    Options o;
    o.command = args[0];
    if (o.command != QLatin1String("sop") && o.command != QLatin1String("foodcode"))
        return std::nullopt;
    bool sopGiven = false;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &name = args[i];
        const QString &value = args[i + 1];
        if (name == QLatin1String("--data") && o.data.isEmpty()) {
            o.data = value;
        } else if (name == QLatin1String("--pdf") && o.pdf.isEmpty()) {
            o.pdf = value;
        } else if (name == QLatin1String("--sop") && !sopGiven) {
            bool ok = false;
            o.sop = value.toInt(&ok);
            if (!ok)
                return std::nullopt;
            sopGiven = true;
        } else {
            return std::nullopt;
        }
    }
    if (o.data.isEmpty() || o.pdf.isEmpty() || !sopGiven)
        return std::nullopt;
    return o;
}

// Puts tblSOPListing on the SOP; false when the database has none with that key.
bool findSop(int sopId)
{
    kit::Table *sops = Data->tblSOPListing;
    if (sops->isEmpty())
        return false;
    for (sops->first();; sops->next()) {
        if (sops->fieldByName(QStringLiteral("SOPId"))->asInteger() == sopId)
            return true;
        if (sops->currentRow() + 1 >= sops->rowCount())
            return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments().mid(1));
    if (!options)
        return usage();

    // The program works on "Data/Velmora.sqlite" below its current folder: it gets a copy, so
    // that nothing of the run can touch the file it was given.
    const QString source = QFileInfo(options->data).absoluteFilePath();
    const QString out = QFileInfo(options->pdf).absoluteFilePath();
    QTemporaryDir work;
    if (!QFileInfo(source).isFile() || !work.isValid() || !QDir(work.path()).mkdir("Data")
        || !QFile::copy(source, QDir(work.path()).filePath(TData::databaseFileName())))
        return fail(exitData, QStringLiteral("cannot read %1").arg(options->data));
    QDir::setCurrent(work.path());

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    TData data;
    Data = &data;
    const bool connected = data.ConnectNexus();
    if (!connected || !messages->shown.isEmpty())
        return fail(exitData, QStringLiteral("%1 is not a Velmora database").arg(options->data));
    if (!findSop(options->sop))
        return fail(exitData,
                    QStringLiteral("%1 has no SOP %2").arg(options->data).arg(options->sop));
    data.tblFacility->first();

    try {
        if (options->command == QLatin1String("sop")) {
            SOPReport report;
            report.printToFile(QStringLiteral("PDF"), out);
        } else {
            // As the additional resources screen opens the food-code display.
            data.tblFoodCode->cancelRange();
            data.tblFoodCode->setRange({options->sop});
            FoodCodeReport report;
            report.setOutputFile(QStringLiteral("PDF"), out);
            report.setDevice(kit::Report::Device::File);
            report.print();
        }
    } catch (const std::exception &e) {
        return fail(exitUsage, QString::fromLocal8Bit(e.what()));
    }
    return exitOk;
}
