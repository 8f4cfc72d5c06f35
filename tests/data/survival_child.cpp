// Posts results, list items and facility saves through the data module in an endless loop and
// reports each one on stdout once post() has returned. tst_survival kills it at random moments
// and then checks that every reported post is in the database and the file is sound.
//
//     velmora_survival_child <working folder> <first number>

#include <data/SOPData.h>
#include <kit/db/Field.h>
#include <kit/services/Messages.h>
#include <kit/services/ScopedService.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Table failures at start must not wait on a message box.
class PrintedMessages : public kit::Messages
{
public:
    void showMessage(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool confirm(const QString &) override { return false; }
};

void report(char kind, qlonglong number)
{
    std::printf("%c %lld\n", kind, number);
    std::fflush(stdout);
}

void setText(kit::Table *table, const char *field, const QString &text)
{
    table->fieldByName(QLatin1String(field))->setAsString(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const qlonglong first = QByteArray(argv[2]).toLongLong();
    kit::ScopedService<kit::Messages, PrintedMessages> messages;

    TData data;
    Data = &data;
    if (!data.ConnectNexus())
        return 1;
    data.tblSOPListing->first();
    data.tblSOPSteps->setRange({data.tblSOPListing->fieldByName(QStringLiteral("SOPId"))
                                    ->asInteger()});
    report('S', first);
    for (qlonglong n = first;; ++n) {
        data.tblSOPData->insert();
        setText(data.tblSOPData, "Result", QStringLiteral("{\\rtf1 kill-%1}").arg(n));
        data.tblSOPData->post();
        report('R', n);

        data.tblSOPLists->insert();
        setText(data.tblSOPLists, "ItemListing", QStringLiteral("item-%1").arg(n));
        data.tblSOPLists->post();
        report('L', n);

        data.tblFacility->edit();
        setText(data.tblFacility, "FacilityName", QStringLiteral("F%1").arg(n));
        data.tblFacility->post();
        report('F', n);
    }
}
