#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>

namespace kit {

// Waits for something that the event loop brings (a media back end's messages), for at most a
// time limit, the way a blocking call would: user input is held back and requests to close a
// window are dropped, so that no handler runs and no screen closes under the waiting code.
//
//     BoundedWait wait(std::chrono::seconds(10));
//     connect(source, &Source::ready, &wait, &BoundedWait::finish);
//     if (!wait.exec()) ... timed out ...
class BoundedWait : public QObject
{
    Q_OBJECT

public:
    explicit BoundedWait(std::chrono::milliseconds limit, QObject *parent = nullptr);

    // Runs the event loop until finish() or the time limit; true when finish() came in time.
    // Returns at once when finish() was called before.
    bool exec();
    void finish();

    bool isFinished() const { return m_finished; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::chrono::milliseconds m_limit;
    QEventLoop m_loop;
    bool m_finished = false;
};

} // namespace kit
