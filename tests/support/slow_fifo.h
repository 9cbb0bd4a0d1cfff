#pragma once
// FIFOs that keep a run going for as long as a test needs, POSIX only.
//
// GatedFifo takes a run's output and reads it from a thread of its own, but
// only once its gate is open: until then the run waits in a write, as on a
// slow disk. Failsafe ends a wait that a fault would make endless, so that a
// test fails instead of hanging; a GatedFifo opens its gate by itself after
// ten seconds for the same reason.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

// Runs `action` on a thread of its own after ten seconds, unless destroyed first.
class Failsafe {
public:
    explicit Failsafe(std::function<void()> action)
        : thread_([this, action = std::move(action)] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; }))
                  action();
          })
    {
    }
    ~Failsafe()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    Failsafe(const Failsafe&) = delete;
    Failsafe& operator=(const Failsafe&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

class GatedFifo {
public:
    explicit GatedFifo(const std::string& path)
    {
        ::mkfifo(path.c_str(), 0600);
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        thread_ = std::thread([this] { drain(); });
    }
    ~GatedFifo()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    GatedFifo(const GatedFifo&) = delete;
    GatedFifo& operator=(const GatedFifo&) = delete;

    void open_gate() { gate_ = true; }
    // What the run wrote, once it has closed the FIFO.
    std::string received() const { return finished_ ? bytes_ : "<unfinished>"; }

private:
    void drain()
    {
        const auto failsafe = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[4096];
        while (!stop_ && !finished_) {
            if (std::chrono::steady_clock::now() > failsafe)
                gate_ = true;
            const ssize_t n = gate_ ? ::read(fd_, buffer, sizeof buffer) : -1;
            if (n > 0)
                bytes_.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 && !bytes_.empty())
                finished_ = true;  // the writer has gone
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int fd_ = -1;
    std::string bytes_;
    std::atomic<bool> gate_{false}, stop_{false}, finished_{false};
    std::thread thread_;
};

}  // namespace testing_support
