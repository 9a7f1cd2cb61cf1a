// A stand-in for the programming pen: reads a serial device (the far end of a pty pair) and
// checks every packet that arrives against the packet the beacon should get, byte for byte.
//
//   pen_simulator DEVICE EXPECTED_HEX
//
// Prints "ready" once the device is open, then one line per packet:
//   packet N MS ok|bad HEX
// where MS is the arrival of the packet's first byte in milliseconds since the first packet.
// Bytes that never make up a whole packet are reported as "partial HEX" when the line closes.
// Ends when the device closes or on SIGTERM.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

std::string ToHex(const std::vector<unsigned char>& bytes) {
    std::string out;
    char buf[3];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pen_simulator DEVICE EXPECTED_HEX\n");
        return 2;
    }
    const std::vector<unsigned char> expected = FromHex(argv[2]);
    if (expected.empty()) {
        std::fprintf(stderr, "no expected packet\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_NOCTTY);
    if (fd < 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 3;
    }
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    bool started = false;
    Clock::time_point first{};
    Clock::time_point packetStart{};
    std::vector<unsigned char> pending;
    int count = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        unsigned char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            break;
        }
        const Clock::time_point now = Clock::now();
        for (ssize_t i = 0; i < n; ++i) {
            if (pending.empty())
                packetStart = now;
            pending.push_back(buffer[i]);
            if (pending.size() < expected.size())
                continue;
            if (!started) {
                started = true;
                first = packetStart;
            }
            const long ms =
                static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(packetStart - first).count());
            std::printf("packet %d %ld %s %s\n", ++count, ms, pending == expected ? "ok" : "bad",
                        ToHex(pending).c_str());
            std::fflush(stdout);
            pending.clear();
        }
    }
    if (!pending.empty()) {
        std::printf("partial %s\n", ToHex(pending).c_str());
        std::fflush(stdout);
    }
    ::close(fd);
    return 0;
}
