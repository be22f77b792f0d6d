/*
 * Drives a real terminal device as a COM port. OpenTermiosPort opens and locks the device and
 * hands its descriptor to CTermiosPort, which owns and closes it. SetSettings turns CommSettings
 * into a raw termios setup with PARMRK marking, so breaks and bad octets arrive in band. Decode
 * passes every read through a CParmrkDecoder that keeps its state between reads and reports plain
 * octets and line events back to the base class. Writes go straight to the non-blocking
 * descriptor, waiting in poll until the deadline.
 */
#include "platform/serial/termios_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace serial {

namespace {

// Only these eight rates are accepted. Any other, say 14400, gives B0, which SetSettings rejects
// with EINVAL before touching the device.
speed_t SpeedOf(DWORD baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

class CTermiosPort : public CCommPort {
public:
    CTermiosPort(std::string path, int fd) : CCommPort(std::move(path)), m_fd(fd) {}
    ~CTermiosPort() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    bool SetSettings(const CommSettings& s) override {
        termios t{};
        // The current attributes are read first, but every flag word is rewritten below; only the
        // c_cc entries other than VMIN and VTIME keep what the device had.
        if (::tcgetattr(m_fd, &t) != 0) return Fail();
        const speed_t speed = SpeedOf(s.m_baudRate);
        if (speed == B0) {
            m_errno = EINVAL;
            return false;
        }
        // Raw: no echo, no line editing, no translation of any octet.
        // Breaks and framing errors come in marked by PARMRK (FF 00 x), a
        // data FF as FF FF.
        t.c_iflag = PARMRK;
        // INPCK turns parity checking on, so with PARMRK an octet with bad parity comes in marked
        // like a framing error.
        if (s.m_parity != 0) t.c_iflag |= INPCK;
        if (s.m_xonXoff) t.c_iflag |= IXON | IXOFF;
        t.c_oflag = 0;
        t.c_lflag = 0;
        // CLOCAL ignores the modem status lines, so reads do not wait for carrier; CREAD turns the
        // receiver on.
        t.c_cflag = CREAD | CLOCAL;
        switch (s.m_byteSize) {
            case 5:
                t.c_cflag |= CS5;
                break;
            case 6:
                t.c_cflag |= CS6;
                break;
            case 7:
                t.c_cflag |= CS7;
                break;
            default:
                t.c_cflag |= CS8;
                break;
        }
        if (s.m_parity == 1) t.c_cflag |= PARENB | PARODD;
        if (s.m_parity == 2) t.c_cflag |= PARENB;
        if (s.m_stopBits == 2) t.c_cflag |= CSTOPB;
        // Either setting turns on CRTSCTS, which covers both directions at once.
        if (s.m_outxCtsFlow || s.m_rtsHandshake) t.c_cflag |= CRTSCTS;
        // VMIN 0 and VTIME 0 make read return at once with whatever is queued; the time-out rules
        // are kept by the base class, not by the driver.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        if (::tcsetattr(m_fd, TCSANOW, &t) != 0) return Fail();
        // TIOCMBIS raises the lines in the mask and TIOCMBIC lowers them; here the mask holds DTR
        // alone.
        int dtr = TIOCM_DTR;
        // A pseudo-terminal has no modem lines: that is no failure.
        if (::ioctl(m_fd, s.m_dtrOn ? TIOCMBIS : TIOCMBIC, &dtr) != 0 && errno != ENOTTY &&
            errno != EINVAL)
            return Fail();
        return true;
    }

    // Fail() returns false, so the expression is true on success and false, with m_errno saved, on
    // failure.
    bool SetBreak() override { return ::ioctl(m_fd, TIOCSBRK) == 0 || Fail(); }
    bool ClearBreak() override { return ::ioctl(m_fd, TIOCCBRK) == 0 || Fail(); }

protected:
    int InputFd() override { return m_fd; }

    void Decode(const std::uint8_t* data, std::size_t size) override {
        m_decoder.Feed(
            data, size, [this](std::uint8_t c) { Received(c); },
            [this](DWORD events, DWORD errors) { LineEvent(events, errors); });
    }

    // Returns -1 on a hard error, else the count of octets accepted. A full queue (EAGAIN, or a
    // zero-length write) waits in poll for room and tries again; a deadline already passed ends
    // the loop with the partial count, and a negative deadline waits without limit. Example: with
    // the queue full and the deadline 30 ms away, poll waits up to 30 ms, then the write is
    // retried.
    long WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                m_errno = errno;
                return -1;
            }
            int wait = -1;
            if (deadlineMs >= 0) {
                wait = static_cast<int>(deadlineMs - NowMs());
                if (wait <= 0) break;
            }
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, wait);
        }
        return static_cast<long>(done);
    }

    // TCOFLUSH drops what was written but not yet transmitted; received input is left alone.
    void PurgeOutput() override { ::tcflush(m_fd, TCOFLUSH); }

private:
    bool Fail() {
        m_errno = errno;
        return false;
    }

    int m_fd;
    // Kept between Decode calls, so a mark split across two reads is still recognised.
    CParmrkDecoder m_decoder;
};

}  // namespace

// A three-state machine. Examples: FF FF gives one octet FF; FF 00 00 gives a break event; FF 00
// 41 gives a framing error, then octet 41; FF 41 is no mark and gives FF, then 41. Every marked
// octet other than 00 is reported as CE_FRAME.
void CParmrkDecoder::Feed(const std::uint8_t* data, std::size_t size, const OctetSink& octet,
                          const EventSink& event) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t c = data[i];
        switch (m_state) {
            case 0:
                if (c == 0xFF) {
                    m_state = 1;
                } else {
                    octet(c);
                }
                break;
            case 1:
                if (c == 0xFF) {
                    octet(0xFF);
                    m_state = 0;
                } else if (c == 0) {
                    m_state = 2;
                } else {
                    // Not a mark after all.
                    octet(0xFF);
                    octet(c);
                    m_state = 0;
                }
                break;
            default:
                if (c == 0) {
                    event(EV_BREAK | EV_ERR, CE_BREAK | CE_FRAME);
                } else {
                    event(EV_ERR, CE_FRAME);
                    octet(c);
                }
                m_state = 0;
                break;
        }
    }
}

std::unique_ptr<CCommPort> OpenTermiosPort(const std::string& path, CommResult* result) {
    // O_NONBLOCK keeps open from waiting on the modem lines and makes every later read and write
    // return at once. O_NOCTTY keeps the device from becoming the process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *result = errno == ENOENT || errno == ENXIO || errno == ENODEV ? CommResult::NoSuchPort
                                                                       : CommResult::Failed;
        return nullptr;
    }
    // A regular file, or any other non-terminal at the path, counts as no port.
    if (!::isatty(fd)) {
        ::close(fd);
        *result = CommResult::NoSuchPort;
        return nullptr;
    }
    // Exclusive, as CreateFile opens a COM port.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it.
        const int e = errno;
        ::close(fd);
        *result = e == EWOULDBLOCK ? CommResult::InUse : CommResult::Failed;
        return nullptr;
    }
    *result = CommResult::Ok;
    return std::make_unique<CTermiosPort>(path, fd);
}

}  // namespace serial
