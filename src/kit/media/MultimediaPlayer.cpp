#include "MultimediaPlayer.h"

#include "BoundedWait.h"
#include "MediaError.h"
#include "MediaSession.h"

#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QThread>

#include <utility>

namespace kit {

namespace {

// How long a closing session may take before it is left to itself.
constexpr unsigned long CloseLimitMs = 2000;

// Qt reads the back end's name once, when its first player or device list is made; the
// program is tested on GStreamer, which plays MP3 through gstreamer1.0-plugins-good. The
// device list is made here, on the program's thread, so that Qt's media objects belong to it
// rather than to a session's thread that ends.
void prepareBackEnd()
{
    static const bool prepared = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        QMediaDevices::audioOutputs();
        return true;
    }();
    Q_UNUSED(prepared)
}

} // namespace

MultimediaPlayer::MultimediaPlayer()
{
    prepareBackEnd();
}

MultimediaPlayer::~MultimediaPlayer()
{
    close();
}

void MultimediaPlayer::open()
{
    close();
    const QFileInfo file(m_fileName);
    // A pipe or a device would block the back end's open for good.
    if (file.exists() && !file.isFile())
        throw MediaError(QStringLiteral("%1 is not an audio file.").arg(m_fileName));
    if (tryOpen(file.absoluteFilePath()) || tryOpen(file.absoluteFilePath()))
        return;
    throw MediaError(QStringLiteral("The audio system did not open %1 within %2 seconds.")
                         .arg(m_fileName)
                         .arg(double(m_openLimit.count()) / 1000.0));
}

bool MultimediaPlayer::tryOpen(const QString &absolutePath)
{
    startSession();
    QString error;
    qint64 length = 0;
    BoundedWait wait(m_openLimit);
    QObject::connect(m_session, &MediaSession::opened, &wait,
                     [&error, &length, &wait](const QString &message, qint64 fileLength) {
                         error = message;
                         length = fileLength;
                         wait.finish();
                     });
    QMetaObject::invokeMethod(
        m_session, [session = m_session, absolutePath] { session->open(absolutePath); },
        Qt::QueuedConnection);
    if (!wait.exec()) {
        endSession(false);
        return false;
    }
    if (!error.isEmpty()) {
        endSession(true);
        throw MediaError(error);
    }
    m_open = true;
    m_mode = Mode::Stopped;
    m_position = 0;
    m_length = length;
    return true;
}

void MultimediaPlayer::startSession()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("audio"));
    m_session = new MediaSession;
    m_session->moveToThread(m_thread);
    const int generation = ++m_generation;
    QObject::connect(m_session, &MediaSession::changed, &m_listener,
                     [this, generation](Mode mode, qint64 position, qint64 length) {
                         if (generation != m_generation)
                             return;
                         m_mode = mode;
                         m_position = position;
                         m_length = length;
                     });
    // A thread left to itself frees itself once it ends, if it ever does.
    QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

void MultimediaPlayer::endSession(bool waitForIt)
{
    if (!m_thread)
        return;
    ++m_generation;
    QThread *thread = std::exchange(m_thread, nullptr);
    MediaSession *session = std::exchange(m_session, nullptr);
    m_open = false;
    QMetaObject::invokeMethod(
        session,
        [session] {
            delete session;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (waitForIt && thread->wait(CloseLimitMs))
        delete thread;
}

void MultimediaPlayer::close()
{
    endSession(true);
}

void MultimediaPlayer::requireOpen() const
{
    if (!m_open)
        throw MediaError(QString::fromLatin1(NoDeviceOpen));
}

void MultimediaPlayer::post(void (MediaSession::*call)())
{
    requireOpen();
    QMetaObject::invokeMethod(m_session, [session = m_session, call] { (session->*call)(); },
                              Qt::QueuedConnection);
}

void MultimediaPlayer::play()
{
    post(&MediaSession::play);
}

void MultimediaPlayer::pause()
{
    post(&MediaSession::pause);
}

void MultimediaPlayer::stop()
{
    post(&MediaSession::stop);
}

AudioPlayer::Mode MultimediaPlayer::mode() const
{
    return m_open ? m_mode : Mode::NotOpen;
}

} // namespace kit
