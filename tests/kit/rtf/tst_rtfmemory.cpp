// The heap the reader takes for hostile and for real texts, measured through the address
// sanitizer's allocator: every allocation and release is counted while the reader runs.

#include "RtfReader.h"
#include "RtfText.h"

#include <QFile>
#include <QTest>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_HEAP_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_HEAP_COUNTED 1
#endif
#endif

#ifdef VELMORA_HEAP_COUNTED
// The address sanitizer's allocator interface (GCC installs no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, size_t),
                                              void (*freeHook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}
#endif

using namespace kit;

namespace {

std::atomic<qint64> heapNow{0};
std::atomic<qint64> heapPeak{0};
std::atomic<bool> counting{false};

#ifdef VELMORA_HEAP_COUNTED
void onMalloc(const volatile void *, size_t size)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    const qint64 now = heapNow.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void onFree(const volatile void *pointer)
{
    if (counting.load(std::memory_order_relaxed) && pointer)
        heapNow.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)));
}
#endif

struct Measured
{
    qint64 peak = 0;        // the most the reader held at once, the result included
    qint64 kept = 0;        // what the result holds
    bool damaged = false;
    qsizetype paragraphs = 0;
};

Measured measure(const QByteArray &input)
{
    Measured m;
    heapNow = 0;
    heapPeak = 0;
    counting = true;
    {
        const RtfReadResult result = RtfReader::read(input);
        m.kept = heapNow;
        m.damaged = result.damaged;
        counting = false;
        result.document.forEachParagraph([&](const RtfParagraph &) { ++m.paragraphs; });
    }
    m.peak = heapPeak;
    return m;
}

} // namespace

class tst_RtfMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withinTenTimesTheInput_data();
    void withinTenTimesTheInput();
};

void tst_RtfMemory::initTestCase()
{
#ifdef VELMORA_HEAP_COUNTED
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    // Code page tables and the like, made once per run, are no part of a text's cost.
    RtfReader::read("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 X;}}\\f0 \\'82\\'a0}");
#else
    QSKIP("counts the heap through the address sanitizer (the test build)");
#endif
}

void tst_RtfMemory::withinTenTimesTheInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("damaged");

    const auto document = [](const QByteArray &word, int repeats) {
        return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + word.repeated(repeats) + '}';
    };
    // Hostile: each few bytes make a run, a paragraph or a cell of a hundred bytes or more.
    QTest::newRow("formatted runs, 4 MB")
        << document("\\b x\\b0 y", 450000) << true;
    QTest::newRow("formatted runs in groups, 4 MB") << document("{\\i x}{\\b y}", 350000) << true;
    QTest::newRow("runs of many colours, 4 MB")
        << "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;}"
               + QByteArray("\\cf1 a\\cf2 b").repeated(400000) + '}'
        << true;
    QTest::newRow("empty paragraphs, 4 MB") << document("\\par ", 800000) << true;
    QTest::newRow("table cells, 4 MB") << document("\\intbl x\\cell ", 400000) << true;
    QTest::newRow("one-cell rows, 4 MB") << document("\\cell\\row ", 400000) << true;
    QTest::newRow("tab stops, 4 MB") << document("\\tx1\\par ", 400000) << true;
    // Real: a LibreOffice text repeated to some 4 MB reads whole.
    QFile file(QStringLiteral(RTF_TEST_DATA "/lo-formats.rtf"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    const QByteArray lo = file.readAll();
    const qsizetype body = lo.indexOf("\\pard");
    const qsizetype end = lo.lastIndexOf('}');
    QTest::newRow("LibreOffice text, 4 MB")
        << lo.left(body) + lo.mid(body, end - body).repeated(4000000 / (end - body)) + '}'
        << false;
}

void tst_RtfMemory::withinTenTimesTheInput()
{
    // The model of a text of many formatted runs (or paragraphs, or cells) takes at most ten
    // times the input; past that the reader stops and marks the text damaged.
    QFETCH(QByteArray, input);
    QFETCH(bool, damaged);
    const Measured m = measure(input);
    qInfo("%9lld bytes in, peak %6.2f x, kept %6.2f x, %7lld paragraphs%s",
          qint64(input.size()), double(m.peak) / double(input.size()),
          double(m.kept) / double(input.size()), qint64(m.paragraphs),
          m.damaged ? ", damaged" : "");
    QCOMPARE(m.damaged, damaged);
    QVERIFY(m.peak <= 10 * input.size());
    QVERIFY(m.paragraphs > 0);
}

QTEST_APPLESS_MAIN(tst_RtfMemory)
#include "tst_rtfmemory.moc"
