#pragma once
// A layout that cannot be built: the file, the node path inside it ("Scene/Panel_1/Button_2") and what
// is wrong. Thrown at load, never while a timeline plays.
#include <stdexcept>
#include <string>

namespace layout {

class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string file, std::string nodePath, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& nodePath() const { return nodePath_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string nodePath_;
    std::string problem_;
};

}  // namespace layout
