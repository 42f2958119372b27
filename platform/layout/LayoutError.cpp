/*
 * Builds the what() text from the file, the node path when there is one, and the problem, while
 * keeping those three parts readable on their own.
 */
#include "layout/LayoutError.h"

namespace layout {

namespace {
std::string describe(const std::string& file, const std::string& nodePath, const std::string& problem) {
    std::string text = file;
    if (!nodePath.empty()) text += ", node " + nodePath;
    return text + ": " + problem;
}
}  // namespace

// The base class comes first, so describe() reads the arguments before the members move them away.
LayoutError::LayoutError(std::string file, std::string nodePath, std::string problem)
    : std::runtime_error(describe(file, nodePath, problem)),
      file_(std::move(file)),
      nodePath_(std::move(nodePath)),
      problem_(std::move(problem)) {}

}  // namespace layout
