// Printing an SOP: building the document and writing its PDF, for the longest shipped SOP
// filled in and for synthetic SOPs of 10, 50 and 100 steps (time linear in steps), against the
// peer: LibreOffice converting an RTF of the same SOP document to PDF
// (soffice --headless --convert-to pdf), measured in the same run where it is installed.
// Also the preview: from "Print SOP" to its first page painted.
#include <authoring/SOPReport.h>
#include <data/SOPData.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportPageView.h>
#include <kit/report/ReportPreview.h>
#include <kit/report/ReportRtfWriter.h>
#include <kit/services/ModalScreens.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>

#include <FilledCatalogue.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>

namespace {

// A working folder with a filled-in copy of the shipped database and two synthetic SOPs, the
// data module connected to it, and the SOP report.
class Fixture
{
public:
    Fixture()
    {
        QDir folder(m_dir.path());
        folder.mkdir(QStringLiteral("Data"));
        const QString database = folder.filePath(TData::databaseFileName());
        QFile::copy(QDir(QStringLiteral(VELMORA_APP_DIR)).filePath(TData::databaseFileName()),
                    database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        velmora::test::fillInShippedSops(database);
        longest = velmora::test::longestFilledSop(database);
        for (int steps : {10, 50, 100})
            synthetic[steps] = velmora::test::addSyntheticSop(database, steps);
        QDir::setCurrent(m_dir.path());
        data = std::make_unique<TData>();
        Data = data.get();
        data->ConnectNexus();
        data->tblFacility->first();
        report = std::make_unique<SOPReport>();
        out = folder.filePath(QStringLiteral("out.pdf"));
    }

    void moveTo(int sopId)
    {
        kit::Table *sops = Data->tblSOPListing;
        sops->first();
        while (sops->fieldByName(QStringLiteral("SOPId"))->asInteger() != sopId && !sops->eof())
            sops->next();
    }

    QString folder() const { return m_dir.path(); }

    int longest = 0;
    std::map<int, int> synthetic;   // SOP by its number of steps
    std::unique_ptr<TData> data;
    std::unique_ptr<SOPReport> report;
    QString out;

private:
    QTemporaryDir m_dir;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double g_oursSeconds = 0;   // the longest SOP, per print, for the ratio

// Returns the mean wall time of one print, in seconds.
double printPdf(benchmark::State &state, int sopId, int steps)
{
    Fixture &f = fixture();
    f.moveTo(sopId);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        f.report->printToFile(QStringLiteral("PDF"), f.out);
    const double seconds = timer.nsecsElapsed() / 1e9 / double(state.iterations());
    if (steps > 0)
        state.counters["per_step"] = benchmark::Counter(
            double(state.iterations()) * steps,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    return seconds;
}

void BM_LongestShippedSop_Pdf(benchmark::State &state)
{
    Fixture &f = fixture();
    // Also the ratio's denominator for the peer below.
    g_oursSeconds = printPdf(state, f.longest, 0);
    state.counters["sop"] = f.longest;
}
BENCHMARK(BM_LongestShippedSop_Pdf)->Unit(benchmark::kMillisecond);

void BM_SyntheticSop_Pdf(benchmark::State &state)
{
    Fixture &f = fixture();
    const int steps = int(state.range(0));
    printPdf(state, f.synthetic.at(steps), steps);
}
BENCHMARK(BM_SyntheticSop_Pdf)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The document as "Print SOP" builds it, without writing: how the time splits.
void BM_LongestShippedSop_BuildOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    f.moveTo(f.longest);
    Data->tblSOPSteps->cancelRange();
    Data->tblSOPSteps->setRange({f.longest});
    Data->tblFoodCode->cancelRange();
    Data->tblFoodCode->setRange({f.longest});
    Data->sqlSOPDataVerification->close();
    Data->sqlSOPDataVerification->setParamValue(QStringLiteral("SOPListingId"), f.longest);
    Data->sqlSOPDataVerification->open();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.report->ppSOPReport->compose());
    Data->tblSOPSteps->cancelRange();
    Data->tblFoodCode->cancelRange();
}
BENCHMARK(BM_LongestShippedSop_BuildOnly)->Unit(benchmark::kMillisecond);

// From "Print SOP" until the preview has painted its first page.
class PaintingModalScreens : public kit::ModalScreens
{
public:
    int show(const Factory &factory, const QString &) override
    {
        std::unique_ptr<QDialog> dialog(factory());
        dialog->setWindowState(Qt::WindowNoState);
        dialog->resize(1280, 1000);
        dialog->show();
        auto *preview = static_cast<kit::ReportPreview *>(dialog.get());
        benchmark::DoNotOptimize(preview->pageView->grab());
        return QDialog::Accepted;
    }

    void wait(QDialog &, const QString &) override {}
};

void BM_PreviewFirstPage(benchmark::State &state)
{
    Fixture &f = fixture();
    f.moveTo(f.longest);
    kit::ScopedService<kit::ModalScreens, PaintingModalScreens> screens;
    for (auto _ : state)
        f.report->btnPrintClick();
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

// The peer: LibreOffice converts an RTF of the same document (our DOC output) to PDF.
void BM_LibreOffice_LongestShippedSop(benchmark::State &state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed: no peer measured");
        return;
    }
    Fixture &f = fixture();
    f.moveTo(f.longest);
    const QString rtf = QDir(f.folder()).filePath(QStringLiteral("sop.rtf"));
    f.report->printToFile(QStringLiteral("DOC"), rtf);
    const QString profile = QUrl::fromLocalFile(QDir(f.folder()).filePath(QStringLiteral("lo")))
                                .toString();
    const QStringList args{QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), f.folder(), rtf};
    QProcess::execute(soffice, args);   // the first start makes LibreOffice's profile
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (QProcess::execute(soffice, args) != 0) {
            state.SkipWithError("soffice failed");
            return;
        }
    }
    const double theirs = timer.nsecsElapsed() / 1e9 / double(state.iterations());
    if (g_oursSeconds > 0)
        state.counters["times_ours"] = theirs / g_oursSeconds;
}
BENCHMARK(BM_LibreOffice_LongestShippedSop)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
