#pragma once
// What the installation asks of its window: modal information messages and
// the closing of the window.

#include <string>

namespace install {

class WindowInterface {
public:
    virtual ~WindowInterface() = default;
    // Modal: returns when the user has closed the message.
    virtual void information(const std::string& text) = 0;
    virtual void close_window() = 0;
};

}  // namespace install
