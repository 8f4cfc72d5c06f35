#include <QTest>
class tst_LiveSpelling : public QObject { Q_OBJECT };
QTEST_MAIN(tst_LiveSpelling)
#include "tst_livespelling.moc"
