#pragma once
// The command line of a window program started with Qt's own options
// (-reverse, -style, -qwindowtitle, ...), which the programs must ignore.

#include <string>
#include <vector>

namespace testing_support {

class CommandLineWithQtOptions {
public:
    explicit CommandLineWithQtOptions(std::string program)
        : arguments_{std::move(program), "-reverse", "-style", "windows", "-qwindowtitle", "Changed",
                     "-qwindowgeometry", "300x200+7+9", "-geometry", "300x200+7+9", "-name", "changed"}
    {
        for (std::string& argument : arguments_)
            pointers_.push_back(argument.data());
        pointers_.push_back(nullptr);
    }
    CommandLineWithQtOptions(const CommandLineWithQtOptions&) = delete;
    CommandLineWithQtOptions& operator=(const CommandLineWithQtOptions&) = delete;

    int argc() const { return static_cast<int>(arguments_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

}  // namespace testing_support
