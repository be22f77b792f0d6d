/*
 * Polls a started opener process until it ends or a time limit passes, then reports the result
 * once. On the user-interface thread a COpenerWatch, parented to the application, polls on a
 * QTimer. From another thread the watch is made on the user-interface thread by a queued call.
 * With no application, the caller's thread polls with sleeps. At the limit the process is handed
 * to ReapWhenEnded and counted as a success.
 */
#include "platform/ui/windows/opener_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {

constexpr int kPollMs = 50;

class COpenerWatch : public QObject {
public:
    COpenerWatch(const OpenerProcess& opener, int limitMs,
                 std::function<void(bool, const std::string&)> done)
        : QObject(QCoreApplication::instance()),
          m_opener(opener),
          m_limitMs(limitMs),
          m_done(std::move(done)) {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(kPollMs);
    }
    ~COpenerWatch() override {
        // The application went first: someone still has to reap it.
        if (!m_bFinished) ReapWhenEnded(m_opener);
    }

private:
    void Poll() {
        bool ok = false;
        std::string error;
        if (OpenerEnded(m_opener, &ok, &error)) {
            Finish(ok, error);
        } else if (m_clock.elapsed() >= m_limitMs) {
            ReapWhenEnded(m_opener);
            Finish(true, {});
        }
    }
    void Finish(bool ok, const std::string& error) {
        // m_bFinished tells the destructor that reaping is no longer its job.
        m_bFinished = true;
        m_timer.stop();
        // done is moved out before deleteLater, so it runs at most once; deleteLater deletes only
        // when control is back in the event loop, so this object stays valid while done runs.
        auto done = std::move(m_done);
        deleteLater();
        if (done) done(ok, error);
    }

    OpenerProcess m_opener;
    int m_limitMs;
    std::function<void(bool, const std::string&)> m_done;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_bFinished = false;
};

}  // namespace

void WatchOpener(const OpenerProcess& opener, int limitMs,
                 std::function<void(bool ok, const std::string& error)> done) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        new COpenerWatch(opener, limitMs, std::move(done));
        return;
    }
    if (app) {
        QMetaObject::invokeMethod(
            app,
            [opener, limitMs, done = std::move(done)]() mutable {
                new COpenerWatch(opener, limitMs, std::move(done));
            },
            Qt::QueuedConnection);
        return;
    }
    // No event loop to come back to: the answer is waited for here.
    bool ok = true;
    std::string error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!OpenerEnded(opener, &ok, &error)) {
        if (std::chrono::steady_clock::now() >= until) {
            ReapWhenEnded(opener);
            ok = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    if (done) done(ok, error);
}
