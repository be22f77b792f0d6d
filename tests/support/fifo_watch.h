#pragma once
// Watches a FIFO for anyone opening it to read: a writer opened without
// blocking only succeeds while a reader is there, and closing it at once gives
// a reader blocked in open() or read() its end of file, so a fault shows as a
// failed check instead of a test that hangs. Bounded to a minute.
// FifoWriterWatch is the other side: it holds the FIFO open to read, so a
// writer never blocks, and tells whether anyone opened it to write.
// DeviceForTest gives a device to name as a file without risking the system's.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class FifoReaderWatch {
public:
    explicit FifoReaderWatch(std::string path) : m_path(std::move(path)) {
        m_thread = std::thread([this] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!m_done && std::chrono::steady_clock::now() < end) {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_readerSeen = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoReaderWatch() { Stop(); }
    FifoReaderWatch(const FifoReaderWatch&) = delete;
    FifoReaderWatch& operator=(const FifoReaderWatch&) = delete;

    // Ends the watch; whether anyone opened the FIFO to read meanwhile.
    bool Stop() {
        m_done = true;
        if (m_thread.joinable()) m_thread.join();
        return m_readerSeen;
    }

private:
    std::string m_path;
    std::atomic<bool> m_done{false}, m_readerSeen{false};
    std::thread m_thread;
};

class FifoWriterWatch {
public:
    explicit FifoWriterWatch(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread = std::thread([this] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!m_done && m_fd >= 0 && std::chrono::steady_clock::now() < end) {
                Look();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoWriterWatch() {
        Stop();
        if (m_fd >= 0) ::close(m_fd);
    }
    FifoWriterWatch(const FifoWriterWatch&) = delete;
    FifoWriterWatch& operator=(const FifoWriterWatch&) = delete;

    bool Opened() const { return m_fd >= 0; }
    // Ends the watch; whether anyone opened the FIFO to write meanwhile.
    bool Stop() {
        m_done = true;
        if (m_thread.joinable()) m_thread.join();
        Look();
        return m_writerSeen;
    }

private:
    // Bytes, or "nothing yet" while a writer holds it open (end of file
    // while none ever did).
    void Look() {
        if (m_fd < 0) return;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EAGAIN)) m_writerSeen = true;
    }

    int m_fd = -1;
    std::atomic<bool> m_done{false}, m_writerSeen{false};
    std::thread m_thread;
};

// A character device to name as a file, in dir: as root a private node of
// the null or full device ("null" or "full"), so a writer that wrongly
// replaced it would harm nothing outside the test; otherwise the system's
// own, which only root could replace. "" when neither is safe to use.
inline std::string DeviceForTest(const std::string& dir, const std::string& which) {
    if (::geteuid() != 0) return "/dev/" + which;
    const std::string path = dir + "/device-" + which;
    ::unlink(path.c_str());
    const dev_t number = ::makedev(1, which == "full" ? 7 : 3);
    return ::mknod(path.c_str(), S_IFCHR | 0666, number) == 0 ? path : std::string();
}

}  // namespace testsupport
