// Renders the print preview of a printed SOP, writes the SOP as PDF and renders the food-code
// display, from a filled-in copy of the shipped database:
//     velmora_report_shots <shipped database> <folder>       writes <folder>/preview.png,
//                                                           sop.pdf and foodcode.png
//     velmora_report_shots <shipped database> <folder> --show            opens the preview
//     velmora_report_shots <shipped database> <folder> --show-foodcode   opens the display
// tools/screenshot-report.sh turns page 1 of the PDF into a picture.

#include <authoring/SOPReport.h>
#include <data/SOPData.h>
#include <kit/report/ReportPreview.h>
#include <kit/services/ModalScreens.h>
#include <kit/services/ScopedService.h>
#include <reference/DisplayFoodLaw.h>

#include <FilledCatalogue.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Shows the preview as the user sees it at 1280 x 900 and saves a picture of it.
class PictureModalScreens : public kit::ModalScreens
{
public:
    explicit PictureModalScreens(QString file)
        : m_file(std::move(file))
    {}

    int show(const Factory &factory, const QString &) override
    {
        std::unique_ptr<QDialog> dialog(factory());
        dialog->setWindowState(Qt::WindowNoState);
        dialog->resize(1280, 900);
        dialog->show();
        auto *preview = static_cast<kit::ReportPreview *>(dialog.get());
        preview->edtSearch->setText(QStringLiteral("soap"));
        preview->find(preview->edtSearch->text());
        QApplication::processEvents();
        saved = dialog->grab().save(m_file);
        return QDialog::Accepted;
    }

    // The preview opens nothing that waits.
    void wait(QDialog &, const QString &) override {}

    bool saved = false;

private:
    QString m_file;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: velmora_report_shots <shipped database> <folder> [--show]\n", stderr);
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    const QString mode = args.value(3);
    QTemporaryDir work;
    QDir(work.path()).mkdir(QStringLiteral("Data"));
    const QString database = QDir(work.path()).filePath(TData::databaseFileName());
    if (!QFile::copy(args[1], database)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(args[1]));
        return 1;
    }
    velmora::test::fillInShippedSops(database);
    QDir::setCurrent(work.path());
    TData data;
    Data = &data;
    if (!data.ConnectNexus())
        return 1;
    data.tblFacility->first();
    data.tblSOPListing->first();    // SOP 1, "Washing Hands"

    // As the additional resources screen opens the food-code display.
    data.tblFoodCode->cancelRange();
    data.tblFoodCode->setRange({data.tblSOPListing->fieldByName(QStringLiteral("SOPId"))
                                    ->asInteger()});
    if (mode == QLatin1String("--show-foodcode"))
        return TfrmDisplayFoodLaw().exec() >= 0 ? 0 : 1;
    if (!mode.isEmpty() && mode != QLatin1String("--show"))
        return 2;

    SOPReport report;
    if (mode == QLatin1String("--show")) {
        report.btnPrintClick();
        return 0;
    }
    {
        TfrmDisplayFoodLaw display;
        display.show();
        QApplication::processEvents();
        display.grab().save(QDir(folder).filePath(QStringLiteral("foodcode.png")));
    }
    report.printToFile(QStringLiteral("PDF"), QDir(folder).filePath(QStringLiteral("sop.pdf")));
    kit::ScopedService<kit::ModalScreens, PictureModalScreens> screens(
        QDir(folder).filePath(QStringLiteral("preview.png")));
    report.btnPrintClick();
    return screens->saved ? 0 : 1;
}
