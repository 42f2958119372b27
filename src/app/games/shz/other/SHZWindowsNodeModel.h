#pragma once
// One reel window's state: its symbol, the working symbol of a line scan, the strip's pass time and
// phase, and whether the strip's motion is built.
#include <memory>

class SHZWindowsNodeView;

class SHZWindowsNodeModel {
public:
    int _intType = 0;
    int _tempType = 0;
    double _speed = 0.5;
    int _addNum = 0;
    bool _isAction = false;
    std::weak_ptr<SHZWindowsNodeView> winInstance;

    // The window shows this symbol (1-10) in colour.
    void setType(int symbol);
};
